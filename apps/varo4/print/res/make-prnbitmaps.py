#!/usr/bin/env python3
"""Draws the print dialog's pictures as 24-bit BMP data compiled into the program:
bitmap 179 (the magnifier of 拡大), 172 (the exit of 終了) and the colour samples 116 and
181-187 of the free-frame detail dialog. Writes ../win/prnbitmaps.inc; run it again after
a change, the result is committed."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
GREY = (192, 192, 192)


def bmp(pixels):
    """24-bit bottom-up BMP of rows of (r, g, b)."""
    h, w = len(pixels), len(pixels[0])
    stride = (w * 3 + 3) & ~3
    body = b''
    for row in reversed(pixels):
        line = b''.join(bytes((b, g, r)) for (r, g, b) in row)
        body += line + b'\0' * (stride - len(line))
    head = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return head + info + body


def art(rows, colours):
    return [[colours[c] for c in row] for row in rows]


MAGNIFIER = [
    "................",
    "....XXXXX.......",
    "...XwwwwwX......",
    "..XwwwwwwwX.....",
    "..XwwwXwwwX.....",
    "..XwwwXwwwX.....",
    "..XwXXXXXwX.....",
    "..XwwwXwwwX.....",
    "..XwwwXwwwX.....",
    "...XwwwwwX......",
    "....XXXXXXX.....",
    ".........XXX....",
    "..........XXX...",
    "...........XXX..",
    "............XX..",
    "................",
]
EXIT = [
    "................",
    "..XXXXXXXXX.....",
    "..XbbbbbbbX.....",
    "..XbbbbbbbX.....",
    "..XbbbbbbbX..r..",
    "..XbbbbbbbX..rr.",
    "..XbbbbyybXrrrrr",
    "..XbbbbbbbXrrrrr",
    "..XbbbbbbbX..rr.",
    "..XbbbbbbbX..r..",
    "..XbbbbbbbX.....",
    "..XbbbbbbbX.....",
    "..XbbbbbbbX.....",
    "..XXXXXXXXX.....",
    "................",
    "................",
]
ICON = {'.': GREY, 'X': (0, 0, 0), 'w': (255, 255, 255), 'b': (160, 96, 48), 'y': (255, 208, 0),
        'r': (208, 0, 0)}

# The frame colours in the order of the colour radios: black, red, green, blue, magenta,
# cyan, yellow, white.
SAMPLES = [(116, (0, 0, 0)), (181, (255, 0, 0)), (182, (0, 255, 0)), (183, (0, 0, 255)),
           (184, (255, 0, 255)), (185, (0, 255, 255)), (186, (255, 255, 0)), (187, (255, 255, 255))]


def sample(colour, w=20, h=10):
    rows = []
    for y in range(h):
        rows.append([(0, 0, 0) if y in (0, h - 1) or x in (0, w - 1) else colour for x in range(w)])
    return rows


def main():
    pictures = [(179, art(MAGNIFIER, ICON)), (172, art(EXIT, ICON))]
    pictures += [(i, sample(c)) for i, c in SAMPLES]
    out = ['// Drawn by res/make-prnbitmaps.py: do not edit.']
    for ident, pixels in pictures:
        data = bmp(pixels)
        out.append('const unsigned char kPrnBmp%d[] = {' % ident)
        for i in range(0, len(data), 16):
            out.append('    ' + ', '.join('0x%02x' % b for b in data[i:i + 16]) + ',')
        out.append('};')
    out.append('const plat::BitmapRes kPrnBitmaps[] = {')
    for ident, _ in pictures:
        out.append('    {%d, nullptr, kPrnBmp%d, sizeof kPrnBmp%d},' % (ident, ident, ident))
    out.append('};')
    with open(os.path.join(HERE, '..', 'win', 'prnbitmaps.inc'), 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
