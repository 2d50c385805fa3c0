#!/usr/bin/env python3
"""Writes the synthetic master sets of a new installation into data/install/MASTER/.

Every file is Shift-JIS with CR LF lines in the fixed-column formats that the library's
writers produce, so the shipped masters read back and rewrite byte for byte. Sets 1 (user
master) and 2 (standard master) of each trade get the same materials; the trade folder
gets the expense, unit, construction-item, support-material and remark masters.

Run from anywhere: python3 libs/tirnel3/tests/data/make_masters.py
"""
import os
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[4]
OUT = ROOT / "data" / "install" / "MASTER"


def pad(text, width):
    b = str(text).encode("cp932")
    assert len(b) <= width, (text, width)
    return b + b" " * (width - len(b))


def group_line(code, name, file_no):
    return pad(code, 4) + pad(name, 60) + pad(file_no, 3)


def kind_line(group, code, name, supply, support, markup):
    out = pad(group, 4) + pad(code, 4) + pad(name, 60) + pad(supply, 5)
    for r in support:
        out += pad(r, 5)
    for r in markup:
        out += pad(r, 5)
    assert len(out) == 108
    return out


def item_line(group, kind, no, name, sub, spec, unit, sale, cost, labor, cad=(0, 0), cls=" ", link=" "):
    cad_code = "%05d%07d" % cad
    out = pad(cad_code, 13) + pad(cls, 1) + pad(link, 1) + pad(group, 4) + pad(kind, 4) + pad(no, 4)
    out += pad(name, 60) + pad(sub, 15) + pad(spec, 60) + pad(unit, 8)
    sales = [sale, round(sale * 0.95), round(sale * 0.9)]
    costs = [cost, round(cost * 0.95), round(cost * 0.9)]
    out += pad(sales[0], 10) + pad(sales[1], 10) + pad(sales[2], 10)
    out += pad(costs[0], 10) + pad(costs[1], 8) + pad(costs[2], 8)
    factors = [labor, round(labor * 0.8, 3), 0, 0, round(labor * 0.5, 3)]
    for f in factors:
        out += pad("%d" % round(f * 1000), 5)
    assert len(out) == 251, len(out)
    return out


def write(path, lines):
    path.parent.mkdir(parents=True, exist_ok=True)
    data = b"".join(l + b"\r\n" for l in lines)
    path.write_bytes(data)


def text_lines(items):
    return [str(i).encode("cp932") for i in items]


# Each trade: groups (code, name, file number, kinds), kinds (code, name, supply, support,
# mark-up, items), items (no, name, sub text, spec, unit, sale, cost, labour, CAD, class, link).
TRADES = {
    "電気": {
        "groups": [
            (1, "電線・ケーブル", 1, [
                (1, "幹線工事", 5, (3, 2, 1, 0), (100, 100, 100), [
                    (1, "ＣＶケーブル", "600V", "8sq-3C", "m", 1200, 840, 0.045),
                    (2, "ＣＶケーブル", "600V", "14sq-3C", "m", 1850, 1295, 0.055),
                    (3, "ＩＶ電線", "600V", "5.5sq", "m", 95, 66, 0.012),
                ]),
                (2, "分岐配線工事", 3, (2, 2, 1, 0), (100, 100, 100), [
                    (1, "ＶＶＦケーブル", "", "1.6mm-2C", "m", 98, 69, 0.012),
                    (2, "ＶＶＦケーブル", "", "2.0mm-3C", "m", 165, 116, 0.015),
                    (3, "ジョイントボックス", "", "中形四角", "個", 420, 294, 0.1),
                ]),
            ]),
            (2, "配管材料", 2, [
                (1, "電線管工事", 5, (5, 3, 0, 0), (100, 100, 100), [
                    (1, "薄鋼電線管", "C管", "C19", "本", 1450, 1015, 0.25),
                    (2, "合成樹脂製可とう電線管", "PF管", "PF16", "m", 120, 84, 0.03),
                ]),
                (2, "ケーブルラック工事", 5, (10, 5, 0, 0), (100, 100, 100), [
                    (1, "ケーブルラック", "", "300W", "m", 6800, 4760, 0.2),
                ]),
            ]),
            (3, "照明器具", 3, [
                (1, "屋内照明", 0, (2, 1, 0, 0), (100, 100, 100), [
                    (1, "ＬＥＤベースライト", "", "40形 直付", "台", 18500, 12950, 0.4, (101, 1), " ", "Z"),
                    (2, "ＬＥＤダウンライト", "", "φ100 昼白色", "台", 9800, 6860, 0.3, (101, 2), " ", "A"),
                    (3, "非常用照明器具", "", "LED 埋込形", "台", 24000, 16800, 0.45, (101, 3), " ", "B"),
                ]),
                (2, "屋外照明", 0, (2, 1, 0, 0), (100, 100, 100), [
                    (1, "ＬＥＤ投光器", "", "50W 防雨形", "台", 32000, 22400, 0.6, (102, 1), " ", " "),
                ]),
            ]),
        ],
        "units": ["m", "本", "個", "台", "式", "箇所", "組"],
        "kouji1": ["幹線設備工事", "電灯設備工事", "動力設備工事", "弱電設備工事"],
        "kouji2": ["仮設工事", "撤去工事", "試験調整"],
    },
    "水道": {
        "groups": [
            (1, "給水管材料", 1, [
                (1, "屋内給水工事", 5, (5, 3, 0, 0), (100, 100, 100), [
                    (1, "硬質塩化ビニル管", "VP", "13A", "m", 380, 266, 0.05),
                    (2, "耐衝撃性硬質塩ビ管", "HIVP", "20A", "m", 520, 364, 0.06),
                    (3, "架橋ポリエチレン管", "", "16A", "m", 640, 448, 0.04),
                ]),
                (2, "屋外給水工事", 5, (5, 3, 0, 0), (100, 100, 100), [
                    (1, "ポリエチレン管", "1種", "25A", "m", 780, 546, 0.07),
                ]),
            ]),
            (2, "排水管材料", 2, [
                (1, "屋内排水工事", 5, (5, 3, 0, 0), (100, 100, 100), [
                    (1, "排水用塩化ビニル管", "VU", "100A", "m", 1450, 1015, 0.08),
                    (2, "排水用塩化ビニル管", "VP", "50A", "m", 980, 686, 0.07),
                ]),
                (2, "屋外排水工事", 3, (3, 2, 0, 0), (100, 100, 100), [
                    (1, "塩ビ製小口径ます", "", "φ150", "個", 8600, 6020, 0.5),
                ]),
            ]),
            (3, "衛生器具", 3, [
                (1, "衛生器具取付", 0, (1, 1, 0, 0), (100, 100, 100), [
                    (1, "洋風便器", "", "床排水 節水形", "組", 68000, 47600, 1.5, (201, 1), " ", "Z"),
                    (2, "洗面器", "", "壁掛形", "組", 42000, 29400, 1.2, (201, 2), " ", "A"),
                    (3, "水栓", "", "単水栓 13A", "個", 5800, 4060, 0.3, (201, 3), " ", "B"),
                ]),
            ]),
        ],
        "units": ["m", "本", "個", "組", "式", "箇所"],
        "kouji1": ["給水設備工事", "排水設備工事", "衛生器具設備工事"],
        "kouji2": ["仮設工事", "撤去工事", "試験調整"],
    },
    "設備": {
        "groups": [
            (1, "空調機器", 1, [
                (1, "空調機器据付", 0, (3, 2, 0, 0), (100, 100, 100), [
                    (1, "ルームエアコン", "壁掛形", "2.8kW", "台", 98000, 68600, 2.5, (301, 1), " ", "Z"),
                    (2, "ルームエアコン", "壁掛形", "4.0kW", "台", 132000, 92400, 2.8, (301, 2), " ", "Z"),
                ]),
                (2, "換気設備", 0, (3, 2, 0, 0), (100, 100, 100), [
                    (1, "換気扇", "", "天井埋込形 φ100", "台", 12800, 8960, 0.6, (302, 1), " ", "A"),
                ]),
            ]),
            (2, "ダクト材料", 2, [
                (1, "ダクト工事", 5, (8, 5, 2, 0), (100, 100, 100), [
                    (1, "スパイラルダクト", "", "φ150", "m", 2100, 1470, 0.15),
                    (2, "フレキシブルダクト", "", "φ100", "m", 890, 623, 0.08),
                ]),
            ]),
            (3, "保温材料", 3, [
                (1, "保温工事", 3, (2, 1, 0, 0), (100, 100, 100), [
                    (1, "グラスウール保温筒", "", "25t 20A", "m", 1650, 1155, 0.12),
                    (2, "ポリスチレンフォーム保温筒", "", "20t 15A", "m", 980, 686, 0.1),
                ]),
            ]),
        ],
        "units": ["m", "台", "個", "組", "式", "箇所"],
        "kouji1": ["空調設備工事", "換気設備工事", "ダクト設備工事", "保温工事"],
        "kouji2": ["仮設工事", "撤去工事", "試運転調整"],
    },
    "建築": {
        "groups": [
            (1, "内装材料", 1, [
                (1, "天井・壁下地", 5, (3, 2, 0, 0), (100, 100, 100), [
                    (1, "せっこうボード", "", "9.5mm 910×1820", "枚", 680, 476, 0.15),
                    (2, "軽量鉄骨下地", "", "天井 19形", "㎡", 2300, 1610, 0.2),
                ]),
                (2, "仕上げ", 3, (2, 1, 0, 0), (100, 100, 100), [
                    (1, "ビニルクロス", "量産品", "巾920", "㎡", 1100, 770, 0.08),
                    (2, "ビニル床タイル", "", "300角 2mm", "㎡", 2900, 2030, 0.12),
                ]),
            ]),
            (2, "塗装材料", 2, [
                (1, "塗装工事", 5, (5, 0, 0, 0), (100, 100, 100), [
                    (1, "合成樹脂エマルションペイント", "EP", "2回塗り", "㎡", 1200, 840, 0.1),
                ]),
            ]),
            (3, "木工材料", 3, [
                (1, "木工事", 5, (3, 3, 0, 0), (100, 100, 100), [
                    (1, "構造用合板", "", "12mm 910×1820", "枚", 2400, 1680, 0.2, (401, 1), " ", "Z"),
                    (2, "造作材", "", "杉 30×40", "本", 850, 595, 0.1, (401, 2), " ", "A"),
                ]),
            ]),
        ],
        "units": ["㎡", "m", "枚", "本", "式", "箇所"],
        "kouji1": ["内装工事", "塗装工事", "木工事", "建具工事"],
        "kouji2": ["仮設工事", "解体撤去工事", "清掃"],
    },
}

KEIHI = [
    "1,現場管理費,10,1,0,1,0,0,0,0",
    "1,一般管理費,8,1,0,1,0,0,0,0",
    "2,運搬費,3,1,1,0,0,0,0,0",
    "3,諸経費,5,1,0,0,0,0,0,0",
    "4,,10",
    "5,,5",
]
HOKYU = ["支持材", "付属品", "雑材料", "消耗品"]
BIKOU = ["別途工事\t0", "支給品\t1", "既設利用\t0", "施主支給\t1"]


def main():
    for trade, t in TRADES.items():
        folder = OUT / trade
        for s in ("1", "2"):
            sf = folder / s
            groups, kinds = [], []
            items_by_file = {}
            for code, name, file_no, gkinds in t["groups"]:
                groups.append(group_line(code, name, file_no))
                lines = items_by_file.setdefault(file_no, [])
                for kcode, kname, supply, support, markup, items in gkinds:
                    kinds.append(kind_line(code, kcode, kname, supply, support, markup))
                    for it in items:
                        lines.append(item_line(code, kcode, *it))
            write(sf / "zairyou1.mst", groups)
            write(sf / "zairyou2.mst", kinds)
            for file_no, lines in items_by_file.items():
                write(sf / ("zai%03d-3.mst" % file_no), lines)
        write(folder / "keihi.mst", text_lines(KEIHI))
        write(folder / "tanni.mst", text_lines(t["units"]))
        write(folder / "kouji1.mst", text_lines(t["kouji1"]))
        write(folder / "kouji2.mst", text_lines(t["kouji2"]))
        write(folder / "hokyu.mst", text_lines(HOKYU))
        write(folder / "bikou.mst", text_lines(BIKOU))


if __name__ == "__main__":
    main()
