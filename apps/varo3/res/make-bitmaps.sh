#!/usr/bin/env bash
# Draws varo3's pictures with ImageMagick: the toolbar strips (res/, installed beside the
# program) and the screens' pictures (data/install/BMP/, copied into a new installation's
# BMP folder): the bookcase, the year, group and customer spines, the ledger's title
# bands, entry backgrounds, books and marks. Run it again after a change; the results are
# committed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bmp="$here/../../../data/install/BMP"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$bmp"
out() { convert "$1" +dither -colors 64 -type Palette -compress None "BMP3:$2"; }

# ---- toolbar buttons, 30 x 30 ------------------------------------------------------
icon() {  # name colour text
  convert -size 30x30 xc:'#d4d0c8' -fill "$2" -stroke '#404040' -strokewidth 1 \
    -draw 'roundrectangle 1,1 28,28 4,4' -font "$font" -fill white -stroke none \
    -pointsize 11 -gravity center -annotate +0+0 "$3" "$tmp/$1.png"
}
icon new '#2f6fb0' 作成
icon chg '#2f8f5f' 変更
icon del '#b03f3f' 削除
icon move '#8a5fb0' 移動
icon copy '#3f7fa0' 複写
icon cancel '#7f7f7f' 取消
icon find '#a0a02f' 検索
icon save '#3f5f8f' 保管
icon restore '#5f3f8f' 復元
icon addr '#3f8f7f' 住所
icon list1 '#2f7f9f' 見積
icon list2 '#9f5f2f' 請求
icon help '#6f6f9f' ？
icon start '#b07f2f' 終了
icon sort '#6f8f3f' 並替
icon print '#3f6f6f' 印刷
icon shelf '#7f5f3f' 棚
icon cust '#5f7f3f' 取引
icon kouji '#4f6f8f' 工事
icon zoom '#3f6f9f' 拡大
strip() {  # name images...
  local name="$1"; shift
  local files=()
  for id in "$@"; do files+=("$tmp/$id.png"); done
  convert "${files[@]}" +append -type TrueColor "BMP3:$here/$name.bmp"
}
strip tb2 new chg del move copy cancel find save restore addr list1 help start
strip tb3 chg del move copy cancel find sort print kouji shelf help cust start
strip tb4 find
strip tb154 list2
strip zoom179 zoom

# ---- the bookcase -------------------------------------------------------------------
convert -size 40x400 gradient:'#8a5a2a'-'#6a4018' "$tmp/post.png"; out "$tmp/post.png" "$bmp/hondana_title1.bmp"
convert -size 400x40 gradient:'#9a6a3a'-'#6a4018' "$tmp/board.png"; out "$tmp/board.png" "$bmp/hondana_title2.bmp"
convert -size 200x150 xc:'#e8d8b8' -fill '#dcc8a0' -draw 'rectangle 0,0 199,10' "$tmp/back.png"
out "$tmp/back.png" "$bmp/hondana_title3.bmp"

# ---- year and group spines ---------------------------------------------------------
convert -size 70x200 xc:'#f6e7a0' -stroke '#806020' -strokewidth 3 -fill none -draw 'rectangle 2,2 67,197' \
  "$tmp/y1.png"; out "$tmp/y1.png" "$bmp/year1_title.bmp"
convert -size 70x200 xc:'#d8d8d0' -stroke '#808080' -strokewidth 2 -fill none -draw 'rectangle 2,2 67,197' \
  "$tmp/y2.png"; out "$tmp/y2.png" "$bmp/year2_title.bmp"
grp() {  # name colour
  convert -size 140x200 xc:"$2" -stroke '#505050' -strokewidth 2 -fill none -draw 'rectangle 2,2 137,197' \
    "$tmp/$1.png"; out "$tmp/$1.png" "$bmp/$1.bmp"
}
grp grp_title1 '#e0e0d8'
grp grp_title2 '#f6e7a0'
grp grp_title3 '#f0b070'

# ---- customer books: estimates blue, invoices green; the picked source lighter ------
book() {  # name top bottom
  convert -size 100x400 gradient:"$2"-"$3" -fill '#e0c060' -draw 'rectangle 0,20 99,26' \
    -draw 'rectangle 0,330 99,336' -fill '#101820' -draw 'rectangle 0,0 5,399' -draw 'rectangle 94,0 99,399' \
    -fill '#ffffff40' -draw 'rectangle 6,0 9,399' "$tmp/$1.png"; out "$tmp/$1.png" "$bmp/$1.bmp"
}
book tana1_title1 '#2f5f9f' '#1f3f6f'
book tana1_title2 '#7fa7df' '#5f87bf'
book tana2_title1 '#2f7f4f' '#1f5f2f'
book tana2_title2 '#7fbf8f' '#5f9f6f'

# ---- grab hand and help book (picture over a mask: AND then OR) ----------------------
convert -size 32x32 xc:white -fill black -draw 'roundrectangle 6,10 26,30 5,5' -draw 'rectangle 8,2 12,14' \
  -draw 'rectangle 13,1 17,14' -draw 'rectangle 18,2 22,14' "$tmp/gm.png"; out "$tmp/gm.png" "$bmp/tana_grab_mask.bmp"
convert -size 32x32 xc:black -fill '#f0c8a0' -draw 'roundrectangle 7,11 25,29 5,5' -draw 'rectangle 9,3 11,14' \
  -draw 'rectangle 14,2 16,14' -draw 'rectangle 19,3 21,14' "$tmp/g.png"; out "$tmp/g.png" "$bmp/tana_grab.bmp"
convert -size 100x400 xc:white -fill black -draw 'rectangle 10,60 90,399' "$tmp/hm.png"
out "$tmp/hm.png" "$bmp/help_book_mask.bmp"
convert -size 100x400 xc:black -fill '#a02020' -draw 'rectangle 10,60 90,399' -fill '#f0e0a0' \
  -draw 'rectangle 10,100 90,106' -font "$font" -pointsize 40 -fill white -gravity center \
  -annotate +0+20 'ヘ\nル\nプ' "$tmp/h.png"; out "$tmp/h.png" "$bmp/help_book.bmp"

# ---- the ledger ------------------------------------------------------------------------
band() {  # name colour
  convert -size 274x158 xc:'#f4f0e4' -fill "$2" -draw 'rectangle 0,0 273,24' -fill '#e8e0cc' \
    -draw 'rectangle 0,25 273,26' "$tmp/$1.png"; out "$tmp/$1.png" "$bmp/$1.bmp"
}
band varo3_bg21_title '#9fbfdf'
band varo3_bg22_title '#9fdfaf'
entry() {  # name colour
  convert -size 264x66 xc:"$2" -stroke '#a0a0a0' -strokewidth 1 -fill none -draw 'rectangle 0,0 263,65' \
    "$tmp/$1.png"; out "$tmp/$1.png" "$bmp/$1.bmp"
}
entry mitu_title11 '#fffff4'
entry mitu_title12 '#f4fbff'
entry mitu_title_m11 '#ffe0b0'
entry mitu_title_m12 '#ffd8a0'
mark() {  # name colour text
  convert -size 24x24 xc:"$2" -font "$font" -pointsize 14 -fill white -gravity center -annotate +0+0 "$3" \
    "$tmp/$1.png"; out "$tmp/$1.png" "$bmp/$1.bmp"
}
mark printer1 '#3f6f9f' 印
mark printer2 '#b0b0b0' 印
mark siryou1 '#6f8f3f' 資
mark siryou2 '#3f5f9f' W
mark cad '#b07f2f' 図
ybook() {  # name top bottom
  convert -size 300x40 gradient:"$2"-"$3" -fill '#e0c060' -draw 'rectangle 12,0 16,39' \
    -draw 'rectangle 282,0 286,39' "$tmp/$1.png"; out "$tmp/$1.png" "$bmp/$1.bmp"
}
ybook yokobook11 '#5f8fcf' '#3f6faf'
ybook yokobook12 '#2f5f9f' '#1f3f6f'
ybook yokobook21 '#5fbf7f' '#3f9f5f'
ybook yokobook22 '#2f7f4f' '#1f5f2f'
echo "done"
