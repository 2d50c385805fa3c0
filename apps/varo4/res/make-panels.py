#!/usr/bin/env python3
"""Writes the digitizer panels of a new installation into data/panel/: for each trade k the
fixed sheet sht<k>/pavrel<k>_0.sht (the 30 header lines of pauses, labels and colours, and
the control cells) and a first page sht<k>/pavrel<k>_1.sht with the trade's sample-master
materials that the panel lists take (a CAD code and the link letter Z or B).

Panel coordinates are 0.1 units from the tablet's far edges; every cell is 120 x 60.
Run it again after the sample masters change.
"""
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
MASTER = ROOT / "data" / "install" / "MASTER"
OUT = ROOT / "data" / "panel"
TRADES = {1: "電気", 2: "水道", 3: "設備", 4: "建築"}
W, H, STEP_X, STEP_Y = 120, 60, 130, 70

LABELS = ["ｼｰﾄﾍﾟｰｼﾞ", "動作ﾓｰﾄﾞ", "材料名称", "芯数", "図面尺度", "距離/ｶｳﾝﾄ値", "ｍ,ケ", "立上,立下,素通し", "倍数", "測定点数"]
# Text and background colours 0-17: window, page number, page name, the seven modes,
# material, size, ..., the message line.
COLOURS = [
    ((0, 0, 0), (236, 233, 216)), ((0, 0, 128), (255, 255, 255)), ((0, 0, 128), (255, 255, 255)),
    ((0, 0, 0), (200, 255, 200)), ((0, 0, 0), (255, 255, 160)), ((0, 0, 0), (255, 220, 160)),
    ((0, 0, 0), (200, 230, 255)), ((0, 0, 0), (255, 200, 200)), ((0, 0, 0), (230, 200, 255)),
    ((0, 64, 0), (255, 255, 255)), ((128, 0, 0), (255, 255, 255)), ((0, 0, 0), (255, 255, 255)),
    ((0, 0, 0), (255, 255, 255)), ((0, 0, 0), (255, 255, 255)), ((0, 0, 0), (255, 255, 255)),
    ((0, 0, 255), (255, 255, 255)), ((0, 0, 0), (255, 255, 255)), ((255, 255, 255), (192, 0, 0)),
]

CONTROL_ROWS = [
    [(1, "1", "材料1"), (2, "-", "行へ"), (3, "-", "ｾﾙへ"), (9, "-", "終了"), (10, "-", "取消"), (13, "-", "ﾘｾｯﾄ"),
     (12, "-", "ｸﾘｱ"), (14, "-", "全面")],
    [(4, "-", "連続距離"), (5, "-", "途中距離"), (6, "-", "カウント"), (15, "-", "面積"), (7, "-", "尺度補正")],
    [(50, s, "-") for s in ["1/10", "1/20", "1/30", "1/50", "1/100", "1/200", "1/250", "1/300", "1/500", "1/1000"]],
    [(20, "-", str(d)) for d in range(10)] + [(20, "-", "-1")],
    [(40, "-", v) for v in ["0.5", "1.0", "2.0", "2.5", "3.0", "3.5", "4.0", "5.0", "6.0"]],
    [(30, s, "-") for s in ["芯数", "-2C", "-3C", "-4C", "13A", "20A", "25A", "50A"]],
]


def cell(code, x, y, text3, text1, text2, n1=0, n2=0, n3=0):
    return f'{code},{x},{y},{W},{H},{text3},"{text1}","{text2}",{n1},{n2},{n3}'


def fixed_sheet():
    lines = ["300", "500"] + LABELS
    for (t, b) in COLOURS:
        lines.append(f"{t[0]},{t[1]},{t[2]}|{b[0]},{b[1]},{b[2]}")
    assert len(lines) == 30
    lines += [": the control cells", "0,0"]
    for r, row in enumerate(CONTROL_ROWS):
        for c, (code, t1, t2) in enumerate(row):
            lines.append(cell(code, 20 + c * STEP_X, 20 + r * STEP_Y, "-", t1, t2))
    return lines


def materials(trade):
    """The (code, name, spec) of the materials the panel lists take, user master first."""
    found = []
    for sub in ("1", "2"):
        for f in sorted((MASTER / TRADES[trade] / sub).glob("zai*-3.mst")):
            for raw in f.read_bytes().split(b"\r\n"):
                if len(raw) < 87:
                    continue
                code = raw[0:12].decode("ascii")
                link = raw[14:15].decode("ascii")
                if code == "000000000000" or link not in ("Z", "B"):
                    continue
                name = raw[27:87].decode("cp932").strip()
                found.append((code, name))
    seen, out = set(), []
    for code, name in found:
        if code not in seen:
            seen.add(code)
            out.append((code, name))
    return out


def page_sheet(trade):
    lines = [": page 1, the sample materials", "0,0"]
    for i, (code, name) in enumerate(materials(trade)[:40]):
        x = 20 + (i % 8) * STEP_X
        y = 20 + (len(CONTROL_ROWS) + 1 + i // 8) * STEP_Y
        lines.append(cell(60, x, y, code, name, "-"))
    return lines


def write(path, lines):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(("\r\n".join(lines) + "\r\n").encode("cp932"))


def main():
    for k in TRADES:
        write(OUT / f"sht{k}" / f"pavrel{k}_0.sht", fixed_sheet())
        write(OUT / f"sht{k}" / f"pavrel{k}_1.sht", page_sheet(k))


if __name__ == "__main__":
    main()
