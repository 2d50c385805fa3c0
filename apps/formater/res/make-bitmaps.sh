#!/usr/bin/env bash
# Draws the designer's toolbar strips (24 x 24 buttons, installed beside the program in
# res/) with ImageMagick. Run it again after a change; the results are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

n=0
button() {  # colour label [pointsize]
  local out="$tmp/b$(printf %03d $n).png" colour="$1" label="$2" size="${3:-10}"
  convert -size 24x24 xc:'#d4d0c8' -fill "$colour" -stroke '#505050' -strokewidth 1 \
    -draw 'roundrectangle 1,1 22,22 3,3' \
    -font "$font" -fill white -stroke none -pointsize "$size" -gravity center -annotate +0+0 "$label" "$out"
  n=$((n + 1))
}
strip() {  # name
  convert "$tmp"/b*.png +append -type TrueColor "BMP3:$here/$1.bmp"
  rm -f "$tmp"/b*.png
  n=0
}

# Edit target: orientation, then the page kinds.
button '#3f6f9f' 横 14; button '#3f6f9f' 縦 14
button '#5f7f3f' 表紙; button '#5f7f3f' 鏡 14; button '#5f7f3f' 項目; button '#5f7f3f' 明細
button '#5f7f3f' 住所; button '#5f7f3f' 封筒; button '#8f5f3f' はがき 7; button '#8f5f3f' 条件
strip tb129

# Basic tools.
button '#606060' 選択; button '#4f6f8f' ─ 14; button '#4f6f8f' │ 14; button '#4f6f8f' □ 14
button '#4f6f8f' 文字; button '#4f6f8f' 見積; button '#4f6f8f' 税込; button '#4f6f8f' 絵 14
button '#4f6f8f' 日付; button '#4f6f8f' No; button '#4f6f8f' 合計; button '#4f6f8f' 税額
strip tb130

# Keyword tools.
button '#7f4f7f' 取引; button '#7f4f7f' 部署; button '#7f4f7f' 工事; button '#7f4f7f' 件名
button '#7f4f7f' 備考; button '#7f4f7f' 頁 14; button '#7f4f7f' 表 14; button '#7f4f7f' 〒 14
button '#7f4f7f' 住1; button '#7f4f7f' 電話; button '#7f4f7f' 住2; button '#7f4f7f' 住3
button '#7f4f7f' 脚注
strip tb133

# The warning picture of the tool warning (a yellow triangle with "!").
convert -size 32x32 xc:'#d4d0c8' -fill '#f0c000' -stroke '#404040' -strokewidth 1 \
  -draw 'polygon 16,2 30,29 2,29' -font "$font" -fill black -stroke none -pointsize 18 -gravity center \
  -annotate +0+3 '!' -type TrueColor "BMP3:$here/warn165.bmp"

# Colour swatches of the property dialogs' colour buttons, 45 x 21, named by their
# resource ids: black, red, green, blue, magenta, cyan, yellow, white.
swatch() {  # id colour
  convert -size 45x21 xc:'#808080' -fill "$2" -stroke '#000000' -strokewidth 1 -draw 'rectangle 2,2 42,18' \
    -type TrueColor "BMP3:$here/sw$1.bmp"
}
swatch 186 '#000000'; swatch 116 '#ff0000'; swatch 181 '#00ff00'; swatch 182 '#0000ff'
swatch 184 '#ff00ff'; swatch 185 '#00ffff'; swatch 183 '#ffff00'; swatch 187 '#ffffff'
