#!/usr/bin/env python3
"""Draws the pictures of the envelope print-position dialog as 24-bit BMP data compiled
into the program: 147, 148, 150, 149 show the envelope turned four ways (the address
side's stamp corner marked), 151, 152, 153 the envelope fed at the left, centre and right
of the sheet. Writes ../win/fuutoubitmaps.inc; run it again after a change, the result is
committed."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
GREY = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (208, 0, 0)
BLUE = (0, 0, 160)
W, H = 40, 32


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


def canvas():
    return [[GREY for _ in range(W)] for _ in range(H)]


def box(p, x0, y0, x1, y1, edge, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if x in (x0, x1) or y in (y0, y1):
                p[y][x] = edge
            elif fill is not None:
                p[y][x] = fill


def envelope(turn):
    """A tall envelope; the stamp square sits top-left and the address lines run down,
    turned by 0, 90, 180 or 270 degrees."""
    p = canvas()
    if turn in (0, 180):
        x0, y0, x1, y1 = 12, 2, 27, 29
    else:
        x0, y0, x1, y1 = 4, 8, 35, 23
    box(p, x0, y0, x1, y1, BLACK, WHITE)
    if turn == 0:
        box(p, x0 + 2, y0 + 2, x0 + 5, y0 + 5, RED)
        lines = [(x, y0 + 8, y1 - 3) for x in (x1 - 4, x1 - 7)]
        for x, a, b in lines:
            for y in range(a, b):
                p[y][x] = BLUE
    elif turn == 180:
        box(p, x1 - 5, y1 - 5, x1 - 2, y1 - 2, RED)
        for x in (x0 + 4, x0 + 7):
            for y in range(y0 + 3, y1 - 7):
                p[y][x] = BLUE
    elif turn == 90:
        box(p, x1 - 5, y0 + 2, x1 - 2, y0 + 5, RED)
        for y in (y1 - 4, y1 - 7):
            for x in range(x0 + 3, x1 - 7):
                p[y][x] = BLUE
    else:
        box(p, x0 + 2, y1 - 5, x0 + 5, y1 - 2, RED)
        for y in (y0 + 4, y0 + 7):
            for x in range(x0 + 8, x1 - 2):
                p[y][x] = BLUE
    return p


def feed(where):
    """The sheet's feed edge at the top with the envelope at the left, centre or right."""
    p = canvas()
    box(p, 2, 2, 37, 29, BLACK, WHITE)
    for x in range(4, 36):
        if x % 2 == 0:
            p[4][x] = BLACK
    w = 12
    x0 = {0: 3, 1: (W - w) // 2, 2: 36 - w}[where]
    box(p, x0, 6, x0 + w, 27, BLUE, (224, 224, 255))
    return p


def main():
    pictures = [(147, envelope(0)), (148, envelope(90)), (150, envelope(180)), (149, envelope(270)),
                (151, feed(0)), (152, feed(1)), (153, feed(2))]
    out = ['// Drawn by res/make-fuutoubitmaps.py: do not edit.']
    for ident, pixels in pictures:
        data = bmp(pixels)
        out.append('const unsigned char kFuutouBmp%d[] = {' % ident)
        for i in range(0, len(data), 16):
            out.append('    ' + ', '.join('0x%02x' % b for b in data[i:i + 16]) + ',')
        out.append('};')
    out.append('const plat::BitmapRes kFuutouBitmaps[] = {')
    for ident, _ in pictures:
        out.append('    {%d, nullptr, kFuutouBmp%d, sizeof kFuutouBmp%d},' % (ident, ident, ident))
    out.append('};')
    with open(os.path.join(HERE, '..', 'win', 'fuutoubitmaps.inc'), 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
