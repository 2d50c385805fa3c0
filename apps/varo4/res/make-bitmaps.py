#!/usr/bin/env python3
"""Draws varo4's pictures as 24-bit BMP files: the toolbar strip 128 and the extra buttons
165-171 (res/, installed beside the program) and the screen bitmaps of the sheet view
(res/bmp/, installed in the start folder's "bmp"). Run it again after a change; the
results are committed."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

GLYPHS = {  # 5 x 7
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'C': ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'G': ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'X': ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    'Z': ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '3': ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    '4': ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
}


def hexrgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


class Image:
    def __init__(self, w, h, fill=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            for x in range(self.w):
                self.px[y][x] = c

    def text(self, s, x, y, c, scale=1):
        for ch in s:
            g = GLYPHS.get(ch)
            if g:
                for gy, row in enumerate(g):
                    for gx, bit in enumerate(row):
                        if bit == '1':
                            self.rect(x + gx * scale, y + gy * scale, x + gx * scale + scale - 1,
                                      y + gy * scale + scale - 1, c)
            x += 6 * scale

    def paste(self, other, ox):
        for y in range(other.h):
            for x in range(other.w):
                self.put(ox + x, y, other.px[y][x])

    def save(self, path):
        row = (self.w * 3 + 3) & ~3
        size = 54 + row * self.h
        with open(path, 'wb') as f:
            f.write(b'BM' + struct.pack('<IHHI', size, 0, 0, 54))
            f.write(struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, row * self.h, 2835, 2835, 0, 0))
            for y in range(self.h - 1, -1, -1):
                line = bytearray()
                for r, g, b in self.px[y]:
                    line += bytes((b, g, r))
                line += b'\0' * (row - len(line))
                f.write(line)


def icon(colour, letter):
    im = Image(30, 30, hexrgb('#d4d0c8'))
    im.rect(3, 3, 26, 26, hexrgb(colour))
    im.frame(2, 2, 27, 27, hexrgb('#404040'))
    w = 6 * 2 * len(letter) - 2
    im.text(letter, 15 - w // 2, 8, (255, 255, 255), 2)
    return im


TOOLBAR = [('#3f7fa0', 'P'), ('#2f8f5f', 'I'), ('#b03f3f', 'D'), ('#6f6f9f', 'M'), ('#2f6fb0', 'C'),
           ('#8a5fb0', 'S'), ('#8a5fb0', 'T'), ('#8a5fb0', 'G'), ('#8a5fb0', 'R'), ('#b07f2f', 'N'),
           ('#a0502f', 'X'), ('#2f8fa0', 'O'), ('#7f7f2f', 'A'), ('#7f7f7f', 'Z'), ('#3f8f7f', 'L'),
           ('#b03f3f', 'E'), ('#a0a02f', 'H')]
strip = Image(30 * len(TOOLBAR), 30)
for i, (c, t) in enumerate(TOOLBAR):
    strip.paste(icon(c, t), 30 * i)
strip.save(os.path.join(HERE, 'tb128.bmp'))
for rid, c, t in [(165, '#2f6fb0', 'M'), (166, '#2f8f5f', 'O'), (167, '#b03f3f', 'Z'), (168, '#6f6f9f', 'D1'),
                  (169, '#6f6f9f', 'D2'), (170, '#6f6f9f', 'D3'), (171, '#6f6f9f', 'D4')]:
    icon(c, t).save(os.path.join(HERE, 'tb%d.bmp' % rid))

out = os.path.join(HERE, 'bmp')
os.makedirs(out, exist_ok=True)


def grad(name, w, h, top, bottom):
    im = Image(w, h)
    im.gradient(hexrgb(top), hexrgb(bottom))
    im.save(os.path.join(out, name))


grad('sheet_title1.bmp', 64, 16, '#f4f4ff', '#c8d0e8')
grad('sheet_title2.bmp', 64, 16, '#fff4e8', '#e8d0b8')
grad('goukei_title11.bmp', 64, 16, '#e8f4ff', '#a8c8e8')
grad('goukei_title21.bmp', 64, 16, '#f0ffe8', '#b8e0a8')

for name, colour, digit in [('layer1.bmp', '#7fa0d0', '1'), ('layer2.bmp', '#7fd0a0', '2'),
                            ('layer2L.bmp', '#a0a0a0', '2'), ('layer3.bmp', '#d0a07f', '3'),
                            ('layer3L.bmp', '#a0a0a0', '3')]:
    im = Image(40, 16)
    im.gradient(hexrgb(colour), (255, 255, 255))
    im.text('L' + digit, 14, 4, (32, 32, 32))
    im.save(os.path.join(out, name))

for name, colour, mark in [('no_title1.bmp', '#f4f4f4', 0), ('no_title2.bmp', '#fff0d8', 0),
                           ('no_title3.bmp', '#f4f4f4', 1), ('no_title4.bmp', '#fff0d8', 1),
                           ('no_title_koumoku1_1.bmp', '#d8e8ff', 0), ('no_title_koumoku1_2.bmp', '#d8e8ff', 1),
                           ('no_title_koumoku1_1L.bmp', '#c8c8c8', 0), ('no_title_koumoku1_2L.bmp', '#c8c8c8', 1),
                           ('no_title_koumoku2_1.bmp', '#d8ffe0', 0), ('no_title_koumoku2_2.bmp', '#d8ffe0', 1),
                           ('no_title_koumoku2_1L.bmp', '#c8c8c8', 0), ('no_title_koumoku2_2L.bmp', '#c8c8c8', 1)]:
    im = Image(40, 16, hexrgb(colour))
    im.frame(0, 0, 39, 15, (128, 128, 128))
    if mark:
        for y in range(8):
            for x in range(8 - y):
                im.put(x, y, (208, 64, 64))
    im.save(os.path.join(out, name))

for name, top, bottom, letter in [('screenbt1.bmp', '#e0e0ff', '#9090c0', 'S'),
                                  ('screenbt2.bmp', '#ffe0e0', '#c09090', 'C')]:
    im = Image(24, 16)
    im.gradient(hexrgb(top), hexrgb(bottom))
    im.text(letter, 10, 4, (0, 0, 0))
    im.save(os.path.join(out, name))

# The program's picture in the about box.
im = Image(32, 32, hexrgb('#2f6fb0'))
im.frame(0, 0, 31, 31, (32, 32, 64))
im.text('V4', 5, 9, (255, 255, 255), 2)
im.save(os.path.join(HERE, 'icon.bmp'))

# Pictures compiled into the program: bitmap 173, the cancel mark of the drawing-file choice
# dialog's 取消 button (a red cross on the button face). Written to ../win/cadbitmaps.inc.
im = Image(16, 16, (192, 192, 192))
for i in range(10):
    for d in (0, 1):
        im.put(3 + i + d, 3 + i, (192, 0, 0))
        im.put(12 - i + d, 3 + i, (192, 0, 0))
inc = ['// Drawn by res/make-bitmaps.py: do not edit.']
for rid, pic in [(173, im)]:
    path = os.path.join(HERE, 'tb%d.tmp' % rid)
    pic.save(path)
    with open(path, 'rb') as f:
        data = f.read()
    os.remove(path)
    inc.append('const unsigned char kCadBmp%d[] = {' % rid)
    for i in range(0, len(data), 16):
        inc.append('    ' + ', '.join('0x%02x' % b for b in data[i:i + 16]) + ',')
    inc.append('};')
inc.append('const plat::BitmapRes kCadBitmaps[] = {')
inc.append('    {173, nullptr, kCadBmp173, sizeof kCadBmp173},')
inc.append('};')
with open(os.path.join(HERE, '..', 'win', 'cadbitmaps.inc'), 'w') as f:
    f.write('\n'.join(inc) + '\n')
