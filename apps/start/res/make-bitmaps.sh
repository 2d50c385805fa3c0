#!/usr/bin/env bash
# Draws the launcher's pictures with ImageMagick: the toolbar strips (res/, installed
# beside the program) and the start picture, its walking figure and the digitizer badge
# (data/install/BMP/, copied into a new installation's BMP folder). Run it again after a
# change; the results are committed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bmp="$here/../../../data/install/BMP"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$bmp"

# ---- toolbar buttons, 50 x 50 ------------------------------------------------------
icon() {  # name colour line1 [line2]
  local out="$tmp/$1.png" colour="$2" l1="$3" l2="${4:-}"
  convert -size 50x50 xc:'#d4d0c8' -fill "$colour" -stroke '#404040' -strokewidth 1 \
    -draw 'roundrectangle 3,3 46,46 7,7' "$out"
  if [ -n "$l2" ]; then
    convert "$out" -font "$font" -fill white -stroke none -pointsize 13 -gravity center \
      -annotate +0-8 "$l1" -annotate +0+9 "$l2" "$out"
  else
    convert "$out" -font "$font" -fill white -stroke none -pointsize 14 -gravity center \
      -annotate +0+0 "$l1" "$out"
  fi
}
icon 2770 '#2f6fb0' 見積 作成
icon 2771 '#2f8f5f' 請求 作成
icon 2772 '#8a5fb0' 単票 作成
icon 2768 '#3f7fa0' 印刷 見積
icon 2769 '#3f8f7f' 印刷 請求
icon 12799 '#b07f2f' 図面
icon 12784 '#6f6f9f' 形式 編集
icon 2774 '#7f7f7f' 基本 設定
icon 12787 '#2f8fa0' 時計
icon 12773 '#a0a02f' ヘルプ
icon 2775 '#b03f3f' 終了

strip() {  # set ids...
  local set="$1"; shift
  local files=()
  for id in "$@"; do files+=("$tmp/$id.png"); done
  convert "${files[@]}" +append -type TrueColor "BMP3:$here/tb$set.bmp"
}
strip 129 2770 2771 2772 2768 2769 12784 2774 12787 12773 2775
strip 130 2770 2771 2772 2768 2769 2774 12787 12773 2775
strip 131 2772 12784 2774 12787 12773 2775
strip 135 2772 12799 12784 2774 12787 12773 2775
strip 136 2770 2771 2772 2768 2769 12799 2774 12787 12773 2775
strip 137 2770 2771 2772 2768 2769 12799 12784 2774 12787 12773 2775
strip 138 2772 2774 12787 12773 2775
strip 139 2772 12799 2774 12787 12773 2775

# ---- the resolution notice's picture (dialog 146) -----------------------------------
convert -size 64x48 xc:'#204060' -fill '#d0e0f0' -draw 'rectangle 6,6 57,37' \
  -fill '#406080' -draw 'rectangle 26,38 37,42' -draw 'rectangle 16,42 47,44' \
  -type TrueColor "BMP3:$here/kaizoudo.bmp"

# ---- start picture, 800 x 600: sky, a building with its services, a ground band ----
ground='#5f8f4f'
convert -size 800x477 gradient:'#9fc7ef'-'#eef6ff' "$tmp/sky.png"
convert -size 800x123 xc:"$ground" "$tmp/ground.png"
convert "$tmp/sky.png" "$tmp/ground.png" -append "$tmp/base.png"
convert "$tmp/base.png" \
  -fill '#e8e4dc' -stroke '#505050' -strokewidth 2 -draw 'rectangle 470,170 720,480' \
  -fill '#c8c0b0' -draw 'polygon 460,170 595,110 730,170' \
  -fill '#9fc0e0' -stroke '#505050' -strokewidth 1 \
  -draw 'rectangle 495,200 545,240' -draw 'rectangle 570,200 620,240' -draw 'rectangle 645,200 695,240' \
  -draw 'rectangle 495,280 545,320' -draw 'rectangle 570,280 620,320' -draw 'rectangle 645,280 695,320' \
  -draw 'rectangle 495,360 545,400' -draw 'rectangle 645,360 695,400' \
  -fill '#806040' -draw 'rectangle 575,400 615,480' \
  -stroke '#d04040' -strokewidth 3 -draw 'line 700,180 700,470' -draw 'line 700,260 730,260' \
  -stroke '#3070d0' -strokewidth 4 -draw 'line 480,470 480,250' -draw 'line 480,250 500,250' \
  -stroke '#e0a020' -strokewidth 3 -draw 'line 560,175 560,120' -draw 'line 560,120 590,120' \
  -stroke none -fill '#203850' -font "$font" -pointsize 54 -annotate +50+150 '積算システム' \
  -fill '#305070' -pointsize 22 -annotate +56+200 '電気・水道・設備・建築' \
  -annotate +56+232 '見積から請求まで' \
  -fill '#406080' -pointsize 16 -annotate +56+272 'メニューから作業を選んでください' \
  "$tmp/start.png"
convert "$tmp/start.png" +dither -colors 128 -type Palette -compress None "BMP3:$bmp/start.bmp"
convert "$tmp/start.png" -fill '#ffffff' -stroke '#404040' -strokewidth 1 \
  -draw 'circle 120,540 120,525' +dither -colors 128 -type Palette -compress None "BMP3:$bmp/start_no_anime.bmp"

# ---- walking figure: four frames forward, the same mirrored walking back ------------
figure() {  # frame leftLegX rightLegX armDX (a 116 x 80 frame, about the shape it is shown in)
  local c=58
  convert -size 116x80 xc:"$ground" -stroke '#202020' -strokewidth 4 \
    -draw "line $c,46 $(($2 + 18)),74" -draw "line $c,46 $(($3 + 18)),74" \
    -stroke '#2050a0' -strokewidth 8 -draw "line $c,26 $c,48" \
    -stroke '#202020' -strokewidth 3 -draw "line $c,30 $(($c + $4)),44" -draw "line $c,30 $(($c - $4)),44" \
    -stroke none -fill '#f0c8a0' -draw "circle $c,17 $c,9" \
    -fill '#f0d020' -draw "rectangle $(($c - 9)),6 $(($c + 9)),12" -draw "rectangle $(($c - 11)),11 $(($c + 13)),13" \
    "$tmp/walk$1.png"
}
figure 1 30 50 10
figure 2 36 44 4
figure 3 50 30 -10
figure 4 44 36 -4
for n in 1 2 3 4; do
  convert "$tmp/walk$n.png" -type TrueColor "BMP3:$bmp/start1$n.bmp"
  convert "$tmp/walk$n.png" -flop -type TrueColor "BMP3:$bmp/start2$n.bmp"
done

# ---- digitizer badge ------------------------------------------------------------------
convert -size 160x120 xc:'#f4f2ec' -fill none -stroke '#808080' -strokewidth 2 -draw 'rectangle 1,1 158,118' \
  -fill '#303030' -stroke '#101010' -strokewidth 1 -draw 'roundrectangle 10,20 150,100 8,8' \
  -fill '#606060' -stroke none -draw 'rectangle 22,30 138,90' \
  -fill '#f0f0f0' -font "$font" -pointsize 18 -gravity center -annotate +0+0 'デジタイザ' \
  -type TrueColor "BMP3:$bmp/startd.bmp"
echo "done"

# ---- the picture an installation is recognised by (the updater looks for it) -----------
convert -size 64x48 gradient:'#2f6fb0'-'#d4d0c8' -font "$font" -fill white -pointsize 12 -gravity center \
  -annotate +0+0 'LAYER' -type TrueColor "BMP3:$bmp/LAYER2L.BMP"
