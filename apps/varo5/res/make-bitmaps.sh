#!/usr/bin/env bash
# Draws VARO5's pictures with ImageMagick: the toolbar strip (res/, installed beside the
# program) and the screen's pictures (data/install/BMP/, copied into a new installation's
# BMP folder): the ledger books (empty, invoices, estimates; the open one brighter) and
# the entry books (closed, and opened for a pending copy or move). Run it again after a
# change; the results are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bmp="$here/../../../data/install/BMP"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$bmp"
out() { convert "$1" +dither -colors 64 -type Palette -compress None "BMP3:$2"; }

# ---- toolbar 2, 30 x 30 --------------------------------------------------------------
icon() {  # name colour text
  convert -size 30x30 xc:'#d4d0c8' -fill "$2" -stroke '#404040' -strokewidth 1 \
    -draw 'roundrectangle 1,1 28,28 4,4' -font "$font" -fill white -stroke none \
    -pointsize 11 -gravity center -annotate +0+0 "$3" "$tmp/$1.png"
}
icon new '#2f6fb0' 新規
icon chg '#2f8f5f' 変更
icon del '#b03f3f' 削除
icon move '#8a5fb0' 移動
icon copy '#3f7fa0' 複写
icon cancel '#7f7f7f' 取消
icon find '#a0a02f' 検索
icon save '#3f5f8f' 保管
icon restore '#5f3f8f' 復元
icon print '#3f6f6f' 印刷
icon addr '#3f8f7f' 住所
icon start '#b07f2f' 終了
convert "$tmp/new.png" "$tmp/chg.png" "$tmp/del.png" "$tmp/move.png" "$tmp/copy.png" "$tmp/cancel.png" \
  "$tmp/find.png" "$tmp/save.png" "$tmp/restore.png" "$tmp/print.png" "$tmp/addr.png" "$tmp/start.png" \
  +append -type TrueColor "BMP3:$here/tb2.bmp"

# ---- ledger books, upright: empty place, invoices (1x), estimates (2x); x2 = open ------
ledger() {  # name top bottom band
  convert -size 110x150 gradient:"$2"-"$3" -fill "$4" -draw 'rectangle 0,12 109,18' \
    -draw 'rectangle 0,132 109,138' -fill '#101820' -draw 'rectangle 0,0 4,149' -draw 'rectangle 105,0 109,149' \
    -fill '#ffffff' -draw 'rectangle 12,86 97,130' "$tmp/$1.png"; out "$tmp/$1.png" "$bmp/$1.bmp"
}
convert -size 110x150 xc:'#e8dcc0' -stroke '#c8b890' -strokewidth 2 -fill none -draw 'rectangle 3,3 106,146' \
  "$tmp/d0.png"; out "$tmp/d0.png" "$bmp/daichou00.bmp"
ledger daichou11 '#2f7f4f' '#1f5f2f' '#e0c060'
ledger daichou12 '#7fdf9f' '#4fbf6f' '#ffe080'
ledger daichou21 '#2f5f9f' '#1f3f6f' '#e0c060'
ledger daichou22 '#7fafef' '#4f87cf' '#ffe080'

# ---- entry books, lying: closed and opened ---------------------------------------------
convert -size 296x66 xc:'#fffaf0' -stroke '#806040' -strokewidth 2 -fill none -draw 'rectangle 1,1 294,64' \
  -fill '#a07040' -stroke none -draw 'rectangle 0,0 12,65' "$tmp/c1.png"; out "$tmp/c1.png" "$bmp/choumen1.bmp"
convert -size 296x66 xc:'#fff0c8' -stroke '#806040' -strokewidth 2 -fill none -draw 'rectangle 1,1 294,64' \
  -draw 'line 148,2 148,63' -fill '#c08040' -stroke none -draw 'rectangle 0,0 6,65' -draw 'rectangle 289,0 295,65' \
  "$tmp/c2.png"; out "$tmp/c2.png" "$bmp/choumen2.bmp"
echo "done"
