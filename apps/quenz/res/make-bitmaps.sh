#!/usr/bin/env bash
# Draws the settings program's pictures with ImageMagick: the toolbar strips and the
# digitizer button (res/, installed beside the program), the seven colour swatches of the
# colour page (compiled into the program: ../win/swatches.inc) and the background picture
# quenz.bmp (data/install/BMP/, copied into a new installation's BMP folder). Run it again
# after a change; the results are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bmp="$here/../../../data/install/BMP"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$bmp"

# ---- toolbar buttons, 30 x 30 ------------------------------------------------------
icon() {  # id colour label
  local out="$tmp/$1.png"
  [ -f "$out" ] && return 0
  convert -size 30x30 xc:'#d4d0c8' -fill "$2" -stroke '#404040' -strokewidth 1 \
    -draw 'roundrectangle 2,2 27,27 4,4' "$out"
  local size=12
  [ "${#3}" -ge 2 ] && size=10
  convert "$out" -font "$font" -fill white -stroke none -pointsize "$size" -gravity center \
    -annotate +0+0 "$3" "$out"
}
icon 435 '#c08020' 電; icon 436 '#2f6fb0' 水; icon 437 '#2f8f5f' 設; icon 438 '#8a5f3f' 建
icon 482 '#3f7fa0' 初期; icon 7031 '#6f6f9f' 自社; icon 568 '#b03f7f' 色
icon 586 '#3f8f7f' 工事; icon 571 '#2f6fb0' 材料; icon 439 '#7f7f2f' 単位; icon 584 '#8a5fb0' 備考
icon 492 '#a0502f' 読込; icon 488 '#2f8fa0' 外1; icon 524 '#2f8fa0' 外2
icon 567 '#5f5f5f' 保管; icon 2872 '#5f5f5f' 復元; icon 566 '#a0a02f' ？; icon 456 '#b03f3f' 戻
for id in 463 575 447 451; do icon $id '#2f8f5f' 挿; done
for id in 462 574 446 450; do icon $id '#b03f3f' 削; done
for id in 465 576 441 452; do icon $id '#2f6fb0' 移; done
for id in 460 40059 40057 40058; do icon $id '#8a5fb0' 複; done
for id in 466 572 457 458; do icon $id '#7f7f7f' 取; done
for id in 464 448 453 577 489 40085; do icon $id '#b03f3f' 基本; done
for base in 40060 40064 40052; do
  icon $base '#3f7fa0' ユ; icon $((base + 1)) '#3f7fa0' 標
  icon $((base + 2)) '#3f7fa0' 外1; icon $((base + 3)) '#3f7fa0' 外2
done
icon 444 '#a0502f' 原価; icon 455 '#a0502f' 単価; icon 40088 '#2f8fa0' 検索; icon 477 '#5f5f5f' 印刷
icon 9023 '#6f6f9f' 種類; icon 3423 '#6f6f9f' 種類; icon 40074 '#7f7f2f' 区分
icon 442 '#5f5f5f' 保管; icon 443 '#5f5f5f' 復元; icon 40081 '#5f5f5f' 保管; icon 40082 '#5f5f5f' 復元
icon 5432 '#6f6f9f' 材料; icon 2314 '#6f6f9f' 名称
icon 1006 '#404080' ﾃﾞｼﾞ

strip() {  # resource ids...
  local rid="$1"; shift
  local files=()
  for id in "$@"; do files+=("$tmp/$id.png"); done
  convert "${files[@]}" +append -type TrueColor "BMP3:$here/qz$rid.bmp"
}
strip 187 435 436 437 438 482 7031 568 586 571 439 584 492 488 524 567 2872 566 456
strip 168 463 462 465 460 466 566 464
strip 171 40060 40061 40062 40063 444 455 40088 451 450 452 40058 458 477 9023 566 453
strip 175 40064 40065 40066 40067 447 446 441 40057 457 40074 442 443 5432 2314 566 448
strip 178 40052 40053 40054 40055 575 574 576 40059 572 40081 40082 3423 566 577
strip 180 566 489
strip 189 566 40085
strip 145 1006

# ---- colour swatches, 41 x 9 ---------------------------------------------------------
inc="$here/../win/swatches.inc"
{
  echo '// Drawn by res/make-bitmaps.sh: do not edit.'
  for pair in 116:'#ff0000' 181:'#00ff00' 182:'#0000ff' 183:'#ffff00' 184:'#ff00ff' 185:'#00ffff' 186:'#000000'; do
    rid="${pair%%:*}"; colour="${pair#*:}"
    convert -size 41x9 "xc:$colour" -type TrueColor "BMP3:$tmp/sw$rid.bmp"
    echo "const unsigned char kSwatch$rid[] = {"
    xxd -i < "$tmp/sw$rid.bmp"
    echo "};"
  done
  echo 'const plat::BitmapRes kSwatches[] = {'
  for rid in 116 181 182 183 184 185 186; do
    echo "    {$rid, nullptr, kSwatch$rid, sizeof kSwatch$rid},"
  done
  echo '};'
} > "$inc"

# ---- background picture, 1024 x 768 ----------------------------------------------------
convert -size 1024x768 gradient:'#e8f0f8-#9fb8d0' \
  -fill '#ffffff80' -stroke '#5f7f9f' -strokewidth 2 -draw 'roundrectangle 112,160 912,560 24,24' \
  -fill '#2f4f6f' -stroke none -font "$font" -pointsize 64 -gravity north -annotate +0+230 '基本構成設定' \
  -fill '#4f6f8f' -pointsize 24 -annotate +0+340 '設定・マスタ・保管' \
  -fill '#c08020' -draw 'rectangle 232,430 352,470' -fill '#2f6fb0' -draw 'rectangle 392,430 512,470' \
  -fill '#2f8f5f' -draw 'rectangle 552,430 672,470' -fill '#8a5f3f' -draw 'rectangle 712,430 792,470' \
  -fill white -pointsize 22 -gravity northwest \
  -annotate +270+436 '電気' -annotate +430+436 '水道' -annotate +590+436 '設備' -annotate +730+436 '建築' \
  -type TrueColor "BMP3:$bmp/quenz.bmp"

# ---- header and number cells of the master editors' list grid ----------------------------
convert -size 200x24 gradient:'#f4f8fc-#c8d8e8' -fill none -stroke '#8fa8c0' -draw 'rectangle 0,0 199,23' \
  -type TrueColor "BMP3:$bmp/zairyou_title1.bmp"
convert -size 60x24 gradient:'#f8f4e8-#e0d4b8' -fill none -stroke '#b0a080' -draw 'rectangle 0,0 59,23' \
  -type TrueColor "BMP3:$bmp/no_title1.bmp"

# ---- default company logo, 160 x 80 (copied into the layout folder when it has none) ----
convert -size 160x80 xc:white -fill '#2f6fb0' -stroke none -draw 'circle 40,40 40,8' \
  -fill white -font "$font" -pointsize 30 -gravity northwest -annotate +26+20 '自' \
  -fill '#2f4f6f' -pointsize 20 -annotate +80+28 'LOGO' \
  -type TrueColor "BMP3:$bmp/logo.bmp"
