#!/usr/bin/env python3
"""Writes the play scene assets/scenes/Game.json.

The scene is large and regular (seven walls, some eighty close-up windows,
twenty-seven item close-ups, twenty-six icons), so it is kept as this table
and generated. Run it from anywhere after changing the tables:

    python3 assets/tools/make_game_scene.py

It rewrites Game.json and appends to assets/sprites/sprites.txt every sprite
key the scene uses that the list does not hold yet (the list is shared: it
only ever appends). `make_game_scene.py OUT` writes only the scene, to OUT,
to compare it with the committed one.

Layout: the canvas is 640 x 1136 with the origin at the bottom-left. The
inventory bar takes the bottom 200 units; the window and close-up slots
("Show") span x 20..620, y 250..886, so their centre is the canvas centre
(world 0, 0): the key-case sliders rest at world height 0 when shown. The
walls are full-screen pages; their tap targets keep clear of the top bar
and of the inventory.

Start order matters: windows, the hidden containers, the walls and
"Evacuation" are authored active, so every behaviour in them is created
and started at load; they are kept out of sight by a canvas group at
alpha 0 that blocks nothing (and "Evacuation" also lies off-screen).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
SCENE_FILE = os.path.join(ASSETS, "scenes", "Game.json")
TUTORIAL_FILE = os.path.join(ASSETS, "templates", "Tutorial.json")
SPRITE_LIST = os.path.join(ASSETS, "sprites", "sprites.txt")
# Heads the keys this script appends to the shared list.
SPRITE_MARK = "# play scene: walls, windows, close-ups, icons and controls (placeholder panels)"

CANVAS_W, CANVAS_H = 640, 1136
CENTRE_X, CENTRE_Y = CANVAS_W / 2, CANVAS_H / 2
# The window and close-up slot, in canvas units.
SHOW_RECT = (20, 250, 620, 886)
# A window's area below the band where its caption is written.
BELOW_CAPTION = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, -35], "size": [0, -70]}

sprite_keys = []


def use_sprite(key):
    if key and key not in sprite_keys:
        sprite_keys.append(key)
    return key


# ---------------------------------------------------------------------------
# Building blocks


def at(cx, cy, w, h):
    """A rect centred at canvas point (cx, cy) inside a parent that spans
    the canvas (walls) or is centred on it (windows, close-ups)."""
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "pos": [cx - CENTRE_X, cy - CENTRE_Y], "size": [w, h]}


def local(x, y, w, h):
    """A rect centred at (x, y) from the parent's centre."""
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pos": [x, y], "size": [w, h]}


def box(x0, y0, x1, y1):
    """A fixed rect by canvas corners, for children of a full-canvas parent."""
    return {"anchorMin": [x0 / CANVAS_W, y0 / CANVAS_H], "anchorMax": [x1 / CANVAS_W, y1 / CANVAS_H],
            "pos": [0, 0], "size": [0, 0]}


def image(sprite="", color=None, raycast=True):
    fields = {"sprite": use_sprite(sprite)}
    if color is not None:
        fields["color"] = color
    if not raycast:
        fields["raycastTarget"] = False
    return {"type": "Image", "fields": fields}


def button(calls=None):
    c = {"type": "Button"}
    if calls:
        c["fields"] = {"onClick": calls}
    return c


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def text(value, size=22, color=None, alignment="MiddleCenter"):
    fields = {"text": value, "fontSize": size, "alignment": alignment, "raycastTarget": False}
    if color is not None:
        fields["color"] = color
    return {"type": "Text", "fields": fields}


def hidden_group():
    """Not drawn, not hit: the hidden containers stay active so that what
    they hold is created and started at load."""
    return {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def node(name, rect=None, components=None, children=None, active=True, stretch=False):
    n = {"name": name}
    if not active:
        n["active"] = False
    if stretch:
        n["stretch"] = True
    if rect is not None:
        n["rect"] = rect
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def panel(name, rect, raycast=True, buttoned=False, extra=None, children=None, active=True, tint=None):
    """A labelled placeholder panel: an image whose sprite key names it."""
    comps = [image("panel_" + name, tint, raycast)]
    if buttoned:
        comps.append(button())
    comps += extra or []
    return node(name, rect, comps, children, active)


def decoration(name, rect, children=None, active=True, extra=None):
    return panel(name, rect, raycast=False, extra=extra, children=children, active=active)


def target(name, rect, extra=None):
    """A tap target: a single hit-testable image with nothing hit-testable
    below it, named by its object key."""
    return panel(name, rect, extra=extra)


def hit_area(name, rect, active=True, extra=None, children=None):
    """A hit area or a key picture with its own button (a behaviour placed
    after the button wires it)."""
    return panel(name, rect, buttoned=True, extra=extra, active=active, children=children)


def atari(name, rect, active=True, **fields):
    """A hit area with its behaviour, whose class is named as the object."""
    return hit_area(name, rect, active, [code_box(name, **fields)])


def pickup(name, rect, behaviour=None, active=True, buttoned=False):
    """An item lying in a window, with its pickup behaviour: by default the
    item's own class (get_item_cork...), which knows what vanishes with it."""
    extra = [behaviour or {"type": "get_" + name}]
    if buttoned:
        extra.append(button())
    return panel(name, rect, extra=extra, active=active)


def listed_pickup(type_name):
    """A pickup behaviour that keeps the list of what vanishes with the item
    (the item itself, added at its start)."""
    return {"type": type_name, "fields": {"DeleteObjects": []}}


def common_pickup():
    """For the items whose own pickup class is still to come."""
    return listed_pickup("get_item_common")


# ---------------------------------------------------------------------------
# Code-entry windows


def grid(count, columns, y_top, dy=150):
    dx = min(130, 580 / columns)
    out = []
    for i in range(count):
        r, c = divmod(i, columns)
        in_row = min(columns, count - r * columns)
        x = (c - (in_row - 1) / 2) * dx
        out.append((x, y_top - r * dy))
    return out


def entry_children(count, first_symbol="", columns=4, disp=True, y_top=150):
    """input1..inputN buttons with their displays input_disp1..N above
    them (the displays show the first symbol until the first press)."""
    kids = []
    for i, (x, y) in enumerate(grid(count, columns, y_top), start=1):
        if disp:
            kids.append(node("input_disp%d" % i, local(x, y + 55, 100, 70), [image(first_symbol, raycast=False)]))
        kids.append(node("input%d" % i, local(x, y - 20, 100, 60), [image("btn_input%d" % i), button()]))
    return kids


def window(name, components=None, children=None, buttoned=False):
    """A close-up window: a direct child of its wall's container, stretched
    to the slot it is shown in."""
    comps = [image("panel_" + name, [0.85, 0.85, 0.85, 1])]
    if buttoned:
        comps.append(button())
    comps += components or []
    return node(name, stretch=True, components=comps, children=children)


def code_window(name, count, first_symbol, box=None, variant="InputBox", columns=4, extra_children=None,
                disp=True, click=None):
    comps = []
    if box is not None:
        comps.append(box)
    comps.append(entry(variant, click))
    kids = entry_children(count, first_symbol, columns, disp) + (extra_children or [])
    return window(name, comps, kids)


# The click sound of a code box that leaves it to its entry component
# (InputBox.SE_TYPE).
MOKUZAI, PANEL, TETU, UI_CLICK = 0, 1, 2, 3


def entry(variant="InputBox", click=None):
    c = {"type": variant}
    if click is not None:
        c["fields"] = {"se_type": click}
    return c


def code_box(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


# ---------------------------------------------------------------------------
# Clues: what a player must read off a picture is drawn with the symbols the
# code boxes show (pictures drawn at build time) and captioned in the game's
# language, on plain panels, so that the screen alone solves the room.

CLUE_TINT = [0.96, 0.93, 0.84, 1]
CLUE_INK = [0.12, 0.12, 0.16, 1]


def clue(name, rect, children, tint=None, active=True, extra=None):
    return node(name, rect, [image("", tint or CLUE_TINT, raycast=False)] + (extra or []), children, active)


def symbol(name, x, y, size, key, rotation=None):
    r = local(x, y, size, size)
    if rotation is not None:
        r["rotation"] = rotation
    return node(name, r, [image(key, raycast=False)])


def caption(value, x, y, w, h, size=20, name="caption"):
    return node(name, local(x, y, w, h), [text(value, size, CLUE_INK)])


def symbol_row(keys, y=0, size=70, step=None, prefix="sym"):
    step = step or size + 12
    return [symbol("%s%d" % (prefix, i + 1), (i - (len(keys) - 1) / 2) * step, y, size, k)
            for i, k in enumerate(keys)]


def dots(count, x, y, colour=None, size=14, step=22, vertical=False, prefix="dot"):
    out = []
    for i in range(count):
        off = (i - (count - 1) / 2) * step
        out.append(node("%s%d" % (prefix, i + 1), local(x, y + off, size, size) if vertical else
                        local(x + off, y, size, size), [image("", colour or CLUE_INK, raycast=False)]))
    return out


def digits(code):
    return ["up_st_04_no_%s" % d for d in code]


# The answers' symbols, as the boxes and locks read them.
CASE_MARKS = ["up_st_03_mark_%d" % (i + 1) for i in (2, 0, 5, 3)]
LANTERNS = ["up_st_10_light_%d" % (i + 1) for i in (1, 3, 0, 2)]
PARASOL_PANELS = [("up_st_06_color_5", 1, "蓝"), ("up_st_06_color_1", 2, "红"), ("up_st_06_color_3", 3, "黄"),
                  ("up_st_06_color_7", 4, "紫")]
PALM_SYMBOLS = ["up_st_07_btn_%02d" % (i + 1) for i in (2, 0, 4, 1)]
TV_FRUITS = ["up_st_12_btn_%02d" % (i + 1) for i in (3, 0, 5, 1)]
WEATHER = ["up_st_11_btn_a_%02d" % (i + 1) for i in (0, 2, 1, 0, 3, 5, 4, 1)]
STORAGE = ["mark_st_14_%02d" % i for i in (4, 1, 6, 0, 3)]
BOAT = ["up_st_13_btn_%s" % c for c in "boat"]
SKY = ["up_st_06_moji_%02d" % (i + 1) for i in (4, 2, 5)]


def parasol_panels(scale=1.0):
    """Four coloured canopy panels, out of order, each numbered by its dots."""
    order = [2, 0, 3, 1]
    kids = []
    for slot, i in enumerate(order):
        key, n, name = PARASOL_PANELS[i]
        x = (slot - 1.5) * 120 * scale
        kids.append(symbol("panel%d" % n, x, 10 * scale, 90 * scale, key))
        kids += dots(n, x, -55 * scale, size=12 * scale, step=18 * scale, prefix="panel%d_dot" % n)
    return kids


def storage_mark(position, x, y, size=70):
    return [symbol("mark%d" % position, x, y, size, STORAGE[position - 1]),
            caption(str(position), x - size * 0.75, y, 34, 34, 24, name="number%d" % position)]


WIN = "UI/UpWindow/Hiddens/Win"
WALL = "Screen/Content/"


# ---------------------------------------------------------------------------
# The walls (direct children: tap targets named by their rows, world copies,
# decorations)

# What lies on a tap target (the cork on the table, the closed glass of the
# window) is drawn over it and takes no tap itself: a tap on it is the
# target's. The arrows keep the bands x < 64 and x > 576 at y 560..680 free.

def wall_a():
    return [
        target("a_window_input_box", at(430, 790, 220, 180)),
        # The closed glass, in front of the window until it opens.
        decoration("window_obj", at(430, 790, 220, 180)),
        target("a_parasol_base", at(160, 600, 190, 340)),
        clue("art_parasol_panels", at(160, 720, 180, 80), parasol_panels(0.4)),
        target("a_reclining_chair", at(440, 470, 300, 150)),
        target("a_table", at(160, 320, 200, 110)),
        decoration("item_cork_obj", at(215, 352, 56, 36)),
    ]


def wall_b():
    return [
        target("b_sea", at(320, 870, 560, 150)),
        decoration("item_bottle_obj", at(150, 860, 80, 70)),
        target("b_island", at(510, 740, 140, 90)),
        target("b_table", at(180, 560, 220, 130)),
        decoration("item_goggles_obj", at(130, 604, 76, 38)),
        decoration("item_screwdriver_obj", at(228, 604, 76, 38)),
        target("b_desk", at(460, 560, 200, 170)),
        target("b_floor", at(320, 330, 560, 130)),
        decoration("oil_obj", at(470, 360, 120, 40)),
    ]


def wall_c():
    return [
        clue("art_seaplane_0724", at(360, 900, 420, 110), [
            caption("水上飞机", 0, 30, 400, 40, 22),
            caption("机尾编号 0724", 0, -20, 400, 50, 30, name="tail_number"),
        ]),
        target("c_seat", at(250, 760, 150, 110)),
        target("c_body", at(480, 760, 180, 110)),
        target("c_sea", at(320, 620, 480, 100)),
        target("c_bag", at(150, 380, 180, 150)),
        target("c_table", at(440, 380, 240, 150)),
    ]


def wall_d():
    return [
        target("d_entrance", at(320, 780, 260, 300)),
        target("d_shell", at(140, 380, 180, 150)),
        target("d_water_tank", at(470, 400, 220, 200)),
    ]


def wall_e():
    return [
        target("e_tv_stand", at(235, 790, 220, 190)),
        target("e_wine_cellar", at(465, 790, 190, 240)),
        target("e_table_receipts", at(170, 460, 240, 150)),
        target("e_wall_strage", at(470, 480, 180, 140)),
        node("exit", at(320, 290, 220, 90), [image("panel_exit"), button()],
             [node("arrow", local(0, 0, 60, 60), [image("panel_exit_arrow", raycast=False)])]),
        # A marker circling the TV (radius 200), where the receipt box's
        # clue plays: the TV stands far enough from the edges for the circle.
        node("marker", at(235, 790, 36, 36), [image("panel_marker", raycast=False), code_box("makerRotate")]),
    ]


def wall_f():
    return [
        target("f_swich_input_box", at(160, 760, 200, 160)),
        # The blinking light carries the safe's third mark.
        node("f_lightup_obj", at(470, 900, 90, 90), [image(STORAGE[2], raycast=False), code_box("f_lightup_obj")],
             [caption("3", -62, 0, 34, 34, 24, name="number3")]),
        target("f_wall_object", at(460, 700, 200, 200)),
        target("f_wall_switch_input_box", at(320, 400, 260, 140)),
    ]


def wall_g():
    return [
        target("g_window", at(320, 800, 340, 240)),
        clue("blind_obj", at(320, 800, 320, 220), storage_mark(1, -50, 0) + storage_mark(2, 110, 0), active=False),
        target("g_bathtub", at(220, 420, 340, 180)),
        decoration("bathtub_obj", at(220, 480, 300, 50)),
        target("g_reheater_input_box", at(520, 460, 130, 150)),
    ]


WALLS = [("A", wall_a), ("B", wall_b), ("C", wall_c), ("D", wall_d), ("E", wall_e), ("F", wall_f),
         ("G", wall_g)]


# ---------------------------------------------------------------------------
# The window containers (every window a direct child of its container)

def win_a():
    w = WIN + "A/"
    return [
        window("w_a_window_input_box", [code_box("a_window_input_box")], [
            clue("art_keyholes", local(0, 230, 420, 90), [
                caption("三个锁孔：红、绿、蓝", 0, 0, 400, 60, 22),
            ]),
            hit_area("a_window_atari", local(0, 40, 260, 200), extra=[code_box(
                "a_window_atari", red_key=ref(w + "w_a_window_input_box/red_key"),
                blue_key=ref(w + "w_a_window_input_box/blue_key"),
                green_key=ref(w + "w_a_window_input_box/green_key"))]),
            panel("red_key", local(-160, -200, 100, 80), active=False),
            panel("blue_key", local(0, -200, 100, 80), active=False),
            panel("green_key", local(160, -200, 100, 80), active=False),
        ]),
        window("w_a_parasol_base", children=[
            clue("art_parasol_canopy", local(0, 185, 520, 180), [
                caption("遮阳伞的四块布，点数表示顺序", 0, 70, 500, 30, 18),
            ] + parasol_panels()),
            # A tap anywhere on the closed box tries its lock.
            decoration("a_parasol_box_close", local(0, -120, 300, 220), children=[
                atari("a_parasol_box_atari", local(0, 0, 300, 220)),
            ]),
            decoration("a_parasol_box_open", local(0, -120, 300, 220), active=False, children=[
                hit_area("greenkey", local(0, 0, 120, 90)),
            ]),
        ]),
        code_window("w_a_parasol_box_inputbox", 4, "up_st_04_no_0",
                    code_box("W_a_parasol_box_inputbox",
                             Delobjctes=[ref(w + "w_a_parasol_base/a_parasol_box_close")],
                             BoxOpenObj=ref(w + "w_a_parasol_base/a_parasol_box_open"),
                             Greenkeyobj=ref(w + "w_a_parasol_base/a_parasol_box_open/greenkey"))),
        window("w_a_reclining_chair", children=[
            pickup("item_cloth", local(-170, -150, 160, 110)),
            atari("a_airplane_toys_atari", local(130, 60, 220, 150)),
            decoration("a_airplane_toys_open", local(130, 60, 220, 150), active=False),
            pickup("item_scale_parts_1", local(130, 60, 90, 70), common_pickup(), active=False),
        ]),
        code_window("w_a_airplane_toys_input_box", 3, "up_st_06_moji_01",
                    code_box("a_airplane_toys_input_box",
                             Delobjctes=[],
                             toys_open_obj=ref(w + "w_a_reclining_chair/a_airplane_toys_open"),
                             a_airplane_toys_atari=ref(w + "w_a_reclining_chair/a_airplane_toys_atari"),
                             item_scale_parts_1=ref(w + "w_a_reclining_chair/item_scale_parts_1"))),
        window("w_a_table", children=[
            pickup("item_cork", local(0, 40, 140, 120)),
        ]),
    ]


def win_b():
    w = WIN + "B/"
    return [
        window("w_b_sea", children=[pickup("item_bottle", local(0, 0, 140, 180))]),
        window("w_b_table", children=[
            pickup("item_goggles", local(-140, 0, 160, 110)),
            pickup("item_screwdriver", local(140, 0, 160, 110)),
        ]),
        window("w_b_floor", [code_box("w_b_floor", w_open=ref(w + "w_b_floor_clean"))], buttoned=True),
        window("w_b_floor_clean", children=[clue("art_case_marks", local(0, 0, 420, 160), [
            caption("擦干净的甲板上露出四个记号（从左到右）", 0, 60, 400, 30, 18),
        ] + symbol_row(CASE_MARKS, -15))]),
        window("w_b_island", [code_box("w_b_island")], buttoned=True),
        window("w_b_palm_1", children=[clue("art_palm_symbols", local(0, 0, 300, 420), [
            caption("树干上刻着（从上到下）", 0, 180, 280, 30, 18),
        ] + [n for i, k in enumerate(PALM_SYMBOLS) for n in (
            symbol("sym%d" % (i + 1), 20, 110 - i * 85, 72, k),
            caption(str(i + 1), -60, 110 - i * 85, 34, 34, 24, name="number%d" % (i + 1)))])]),
        window("w_b_desk", children=[atari("b_desk_atari", local(0, -60, 280, 180))]),
        window("w_b_desk_open", children=[
            clue("art_drawer_dots", local(0, 200, 420, 130), [
                caption("抽屉底的四列圆点", 0, 45, 400, 30, 18),
            ] + [n for i, count in enumerate((3, 1, 0, 2)) for n in (
                [node("column%d" % (i + 1), local((i - 1.5) * 95, -15, 60, 80), [image("", [0.85, 0.8, 0.7, 1],
                                                                                       raycast=False)])] +
                dots(count, (i - 1.5) * 95, -15, vertical=True, prefix="column%d_dot" % (i + 1)))]),
            pickup("item_wood_box", local(0, -100, 200, 160)),
        ]),
        code_window("w_b_desk_input_box", 4, "up_st_07_btn_01",
                    code_box("w_b_desk_input_box", Delobjctes=[ref(w + "w_b_desk")], w_open=ref(w + "w_b_desk_open")),
                    click=MOKUZAI),
        window("w_b_wood_box_input_box", [code_box("w_b_wood_box_input_box", Delobjctes=[])], [
            node("input%d" % i, local(x, -200, 100, 60), [image("btn_input%d" % i), button()])
            for i, x in zip(range(1, 5), (-195, -65, 65, 195))
        ] + [
            node("mask", local(0, 60, 520, 200), [image("panel_mask", raycast=False)], [
                node("input_disp%d" % i, local(x, -90, 90, 380), [image("wood_drum", raycast=False)])
                for i, x in zip(range(1, 5), (-195, -65, 65, 195))
            ] + [
                # The drums are read in this band: the row under it shows
                # the drum's value as that many marks.
                node("reading_band", local(0, 0, 520, 56), [image("", [1, 0.95, 0.6, 0.3], raycast=False)]),
            ]),
        ]),
    ]


def win_c():
    w = WIN + "C/"
    return [
        window("w_c_seat", [code_box("w_c_seat", w_open=ref(w + "w_c_seat_open"))],
               [hit_area("keylock", local(0, -40, 140, 120))]),
        window("w_c_seat_open"),
        window("w_c_body", children=[atari("c_body_atari", local(0, 0, 320, 200))]),
        window("w_c_body_2", children=[
            # The whole window but the band of its caption.
            node("c_body_2_atari", BELOW_CAPTION, components=[image("panel_c_body_2_atari", [1, 1, 1, 0.6]), button(),
                                                              code_box("c_body_2_atari")]),
            clue("art_hidden_word", local(0, 60, 420, 200), [
                caption("戴上墨镜，机身上浮现出一个词", 0, 70, 400, 30, 18),
            ] + symbol_row(SKY, -20, 90)),
        ]),
        window("w_c_case", children=[atari("c_case_atari", local(0, 0, 300, 200))]),
        window("w_c_case_open", children=[
            clue("art_case_memo", local(0, 230, 360, 110), [
                caption("备忘：电脑密码 = 我的飞机的编号", 0, 0, 340, 90, 22),
            ]),
            pickup("item_fish_bait", local(-140, -60, 160, 130)),
            pickup("item_note_pc", local(140, -60, 180, 130)),
        ]),
        code_window("w_c_case_input_box", 4, "up_st_03_mark_1",
                    code_box("w_c_case_input_box", Delobjctes=[ref(w + "w_c_case")],
                             w_c_case_open=ref(w + "w_c_case_open"))),
        window("w_c_bag", children=[atari("c_bag_atari", local(0, 0, 240, 180))]),
        window("w_c_bag_open", children=[
            pickup("item_telescope", local(-140, 0, 160, 130)),
            pickup("item_sungrass_case", local(140, 0, 160, 130)),
        ]),
        code_window("w_c_bag_input_box", 3, "up_st_04_no_0",
                    code_box("w_c_bag_input_box", Delobjctes=[ref(w + "w_c_bag")],
                             w_c_bag_open=ref(w + "w_c_bag_open"))),
        code_window("w_c_note_pc_input_box", 4, "up_st_04_no_0",
                    code_box("w_c_note_pc_input_box", DeleteObjects=[ref(w + "w_c_note_pc_input_box")],
                             w_c_note_pc=ref(w + "w_c_note_pc"))),
        window("w_c_note_pc", children=[clue("art_bag_tag", local(0, 0, 340, 180), [
            caption("电脑壁纸：包上的号码牌", 0, 60, 320, 30, 18),
        ] + symbol_row(digits("529"), -20, 80))]),
        code_window("w_c_sun_grass_input_box", 4, "up_st_06_color_1",
                    code_box("w_c_sun_grass_input_box", DeleteObjects=[])),
        window("w_c_table", [code_box("w_c_table", Bluekeyobj=ref(w + "w_c_table/c_table_open/item_blue_key"),
                                      Delobjctes=[])], [
            clue("art_lanterns", local(0, 240, 460, 110), [
                caption("桌子上方的四盏灯笼（从左到右）", 0, 38, 440, 26, 18),
            ] + symbol_row(LANTERNS, -12, 64)),
            atari("c_table_atari", local(0, -60, 220, 160)),
            decoration("c_table_open", local(0, -60, 260, 180), active=False, children=[
                hit_area("item_blue_key", local(0, 0, 120, 90)),
            ]),
        ]),
        window("w_c_fish_born_box1", children=[
            atari("c_fish_born_box1_atari", local(0, 0, 260, 180),
                  denti_use=ref(w + "w_c_fish_born_box1/denti_use"),
                  c_table_atari=ref(w + "w_c_table/c_table_atari")),
            decoration("denti_use", local(0, 0, 120, 80), active=False),
        ]),
        code_window("w_c_fish_born_input_box", 4, "up_st_10_light_1", code_box("w_c_fish_born_input_box")),
        window("w_c_sea", [code_box("w_c_sea")], [atari("c_in_sea_1_atari", local(0, -40, 360, 220))]),
        window("w_c_in_sea_1", [code_box("w_c_in_sea_1", atari=ref(w + "w_c_sea/c_in_sea_1_atari", "c_in_sea_1_atari"))],
               buttoned=True),
        window("w_c_in_sea_2", children=[clue("art_five_shells", local(0, 0, 520, 170), [
            caption("海底的五个贝壳，朝向各不相同", 0, 60, 500, 30, 18),
        ] + symbol_row(["clue_shell_flipped" if flipped else "clue_shell" for flipped in (1, 0, 1, 1, 0)], -20, 80,
                       step=96))]),
    ]


def win_d():
    w = WIN + "D/"
    counters = []
    for k, x in zip(range(1, 5), (-195, -65, 65, 195)):
        for m in range(1, 4):
            counters.append(decoration("input_disp%d_%d" % (k, m), local(x, 40 + 60 * (m - 1), 80, 45),
                                       active=False))
    return [
        window("w_d_entrance", children=[atari("d_entrance_input_box_atari", local(0, -40, 160, 120))]),
        window("w_d_entrance_open", children=[atari("d_store_atari", local(0, 0, 260, 320))]),
        window("w_d_entrance_input_box", [code_box("w_d_entrance_input_box", Delobjctes=[ref(w + "w_d_entrance")],
                                                   w_d_entrance_open=ref(w + "w_d_entrance_open"))], [
            node("input%d" % k, local(x, -100, 100, 60), [image("btn_input%d" % k), button()])
            for k, x in zip(range(1, 5), (-195, -65, 65, 195))
        ] + counters),
        window("w_d_store", children=[
            clue("art_fish_plates", local(0, 205, 480, 130), [
                caption("墙上的三块鱼形挂盘（从左到右）", 0, 45, 460, 30, 18),
            ] + [symbol("plate%d" % (i + 1), (i - 1) * 130, -15, 80, "fish_fin", rotation=-angle)
                 for i, angle in enumerate((90, 45, 135))]),
            target("d_fish_object", local(-120, -40, 200, 160)),
            decoration("fish_cover", local(160, -40, 180, 160)),
        ]),
        window("w_d_shell", children=[atari("d_shell_input_box_atari", local(0, 0, 260, 200))]),
        window("w_d_shell_input_box", [code_box("w_d_shell_input_box", Delobjctes=[],
                                                Redkeyobj=ref(w + "w_d_shell_input_box/box/redkey"))], [
            # An asymmetric shell: a switch turned over (scale x -1) shows it.
            node("input%d" % i, local(x, -160, 90, 90), [image("clue_shell"), button()])
            for i, x in zip(range(1, 6), (-220, -110, 0, 110, 220))
        ] + [
            decoration("box", local(0, 120, 300, 200), active=False, children=[
                hit_area("redkey", local(0, 0, 120, 90)),
            ]),
        ]),
        window("w_d_water_tank", [code_box("w_d_water_tank", Delobjctes=[ref(w + "w_d_water_tank")],
                                           w_d_water_tank_feed_2=ref(w + "w_d_water_tank_feed_2"))], buttoned=True),
        window("w_d_water_tank_feed_2", [code_box("water_tank_animation")], [clue("after", local(0, 0, 420, 260), [
            caption("喂过食的鱼群排成了四个数字", 0, 100, 400, 30, 18),
        ] + symbol_row(digits("3816"), -10, 80), tint=[0.7, 0.85, 0.95, 1])]),
        window("w_d_fish_object", [code_box("w_d_fish_object", Delobjctes=[ref(w + "w_d_fish_object")],
                                            w_d_fish_object_input_box=ref(w + "w_d_fish_object_input_box"))], [
            hit_area("fish_atari1", local(-150, 0, 150, 120)),
            hit_area("fish_atari2", local(150, 0, 150, 120)),
            decoration("fish_parts4", local(-150, 0, 130, 100)),
            decoration("fish_parts5", local(150, 0, 130, 100)),
        ]),
        window("w_d_fish_object_input_box", [
            code_box("w_d_fish_object_input_box", Delobjctes=[ref(w + "w_d_fish_object_input_box")],
                     w_open=ref(w + "w_d_fish_object_screw")),
            entry("InputBoxFish", TETU)], [
            decoration("fish_parts3", local(0, 200, 300, 120)),
        ] + [
            node("input_disp%d" % i, local(x, 50, 110, 110), [image("fish_fin", raycast=False)])
            for i, x in zip(range(1, 4), (-170, 0, 170))
        ] + [
            node("input%d" % i, local(x, -150, 110, 70), [image("btn_input%d" % i), button()])
            for i, x in zip(range(1, 4), (-170, 0, 170))
        ]),
        window("w_d_fish_object_screw", [code_box("w_d_fish_object_screw", w_open=ref(w + "w_d_fish_object_detach"))],
               [hit_area("fish_parts2", local(0, 0, 100, 100))]),
        window("w_d_fish_object_detach", children=[fishbone_parts()]),
    ]


def tv_fruits():
    return clue("art_tv_fruits", local(0, 175, 400, 160), [
        caption("电视烹饪节目：四种水果（从左到右）", 0, 60, 380, 30, 18),
    ] + symbol_row(TV_FRUITS, -15, 80))


def turtle():
    """The hidden turtle (it shows on its first tap): its three flippers
    show the key case's sliders. What they show is the panel's own caption,
    so that it is hidden and shown with the turtle."""
    return hit_area("turtle", local(-170, -160, 150, 90), extra=[])


def fishbone_parts():
    """Taken by its own button: the detached fish is not a view the walls wire."""
    parts = pickup("item_fishbone_parts", local(0, 0, 180, 130), common_pickup(), buttoned=True)
    parts["components"].append({"type": "item_fishbone_parts_obj"})
    return parts


def win_e():
    w = WIN + "E/"
    return [
        window("w_e_tv_stand", [code_box("w_e_tv_stand", w_open=ref(w + "w_e_tv_stand_open"))], [
            tv_fruits(),
            turtle(),
            hit_area("keylock", local(120, -120, 120, 100)),
        ]),
        window("w_e_tv_stand_open", [code_box("w_e_tv_stand_open")], [
            tv_fruits(),
            turtle(),
            pickup("item_keycase", local(120, -120, 160, 110), common_pickup()),
        ]),
        # The slider knobs rest at world height 0: the window's centre is
        # the canvas centre when it is shown.
        window("w_e_keycase_input_box", [code_box("w_e_keycase_input_box", Delobjctes=[]),
                                         entry("InputBoxKeycase", MOKUZAI)], [
            node("track%d" % i, local(x, 0, 24, 260), [image("panel_slider_track", raycast=False)])
            for i, x in zip(range(1, 4), (-170, 0, 170))
        ] + [
            node("input_disp%d" % i, local(x, 0, 90, 50), [image("panel_slider_knob", raycast=False)])
            for i, x in zip(range(1, 4), (-170, 0, 170))
        ] + [
            node("input%d" % i, local(x, -240, 110, 70), [image("btn_input%d" % i), button()])
            for i, x in zip(range(1, 4), (-170, 0, 170))
        ]),
        window("w_e_table_receipts", children=[target("e_table_receipts_input_box", local(0, -40, 240, 160))]),
        window("w_e_table_receipts_open", children=[
            clue("art_weather_receipt", local(0, 160, 560, 200), [
                caption("收据背面：八天的天气记录", 0, 75, 540, 30, 18),
            ] + [n for i, k in enumerate(WEATHER) for n in (
                symbol("day%d" % (i + 1), (i - 3.5) * 66, -5, 58, k),
                caption(str(i + 1), (i - 3.5) * 66, -55, 40, 30, 18, name="day%d_number" % (i + 1)))]),
            pickup("item_blind_key", local(0, -160, 140, 100)),
        ]),
        code_window("w_e_table_receipts_input_box", 4, "up_st_12_btn_01",
                    code_box("w_e_table_receipts_input_box", Delobjctes=[ref(w + "w_e_table_receipts")],
                             w_open=ref(w + "w_e_table_receipts_open")),
                    click=PANEL),
        window("w_e_wall_strage", children=[target("e_wall_strage_input_box", local(0, 0, 220, 220))]),
        window("w_e_wall_strage_open", children=[pickup("item_iron_plate", local(0, 0, 200, 140), common_pickup())]),
        code_window("w_e_wall_strage_input_box", 5, "mark_st_14_00",
                    code_box("w_e_wall_strage_input_box", Delobjctes=[ref(w + "w_e_wall_strage")],
                             w_open=ref(w + "w_e_wall_strage_open")),
                    columns=5, click=TETU),
        window("w_e_wine_cellar", children=[target("e_wine_cellar_input_box", local(0, 0, 200, 160))]),
        window("w_e_wine_cellar_open", children=[pickup("item_matna_key", local(0, 0, 140, 100), common_pickup())]),
        code_window("w_e_wine_cellar_input_box", 4, "up_st_04_no_0",
                    code_box("w_e_wine_cellar_input_box", Delobjctes=[ref(w + "w_e_wine_cellar")],
                             w_open=ref(w + "w_e_wine_cellar_open")),
                    click=MOKUZAI),
    ]


def win_f():
    w = WIN + "F/"
    switch = w + "w_f_swich_input_box/"
    return [
        code_window("w_f_swich_input_box", 8, "up_st_11_btn_a_01",
                    code_box("w_f_swich_input_box", Delobjctes=[ref(w + "w_f_wall_object")],
                             w_open=ref(w + "w_f_wall_object_spotlight"),
                             btndisps=[ref(switch + "input_disp%d" % i, "Image") for i in range(1, 9)],
                             btnsprites=["up_st_11_btn_a_%02d" % k for k in range(1, 7)],
                             blocker=ref(switch + "blocker")),
                    click=PANEL,
                    # A clear cover: the solved switches show through it
                    # and cannot be turned.
                    extra_children=[node("blocker", local(0, 75, 560, 320), [image("", [0.85, 0.92, 1, 0.35])],
                                         [caption("已解开", 0, -140, 200, 36, 20)], active=False)]),
        window("w_f_wall_object"),
        window("w_f_wall_object_spotlight", [code_box("w_f_wall_object_spotlight")], [
            decoration("spotlight", local(0, 120, 260, 260)),
            clue("art_boat", local(0, -180, 340, 130), [
                caption("聚光灯照亮了一幅画：一条船，名牌上写着", 0, 45, 320, 30, 16),
            ] + symbol_row(BOAT, -15, 62, step=72)),
        ]),
        code_window("w_f_wall_switch_input_box", 4, "up_st_13_btn_a",
                    code_box("w_f_wall_switch_input_box", Delobjctes=[ref(w + "w_f_wall_switch_input_box")],
                             w_open=ref(w + "w_f_wall_switch_input_box_open")),
                    click=PANEL),
        window("w_f_wall_switch_input_box_open", children=[
            pickup("item_reheater_memo", local(0, 0, 180, 130), common_pickup()),
        ]),
    ]


def win_g():
    w = WIN + "G/"
    return [
        window("w_g_window", [code_box("w_g_window", w_open=ref(w + "w_g_window_blind_2"))], buttoned=True),
        window("w_g_window_blind_2", children=[clue("art_blind_marks", local(0, 0, 320, 170), [
            caption("放下的百叶窗上有记号", 0, 65, 300, 30, 18),
        ] + storage_mark(1, -50, -15) + storage_mark(2, 110, -15))]),
        window("w_g_bathtub", [code_box("w_g_bathtub", Delobjctes=[ref(w + "w_g_bathtub")],
                                        w_open=ref(w + "w_g_bathtub_2"))]),
        window("w_g_bathtub_2", children=[clue("art_bath_marks", local(0, 0, 320, 170), [
            caption("放满水的浴缸倒映出记号", 0, 65, 300, 30, 18),
        ] + storage_mark(4, -50, -15) + storage_mark(5, 110, -15), tint=[0.75, 0.88, 0.95, 1])]),
        window("w_g_reheater_input_box", [
            code_box("w_g_reheater_input_box", Delobjctes=[ref(w + "w_g_reheater_input_box")],
                     w_open=ref(w + "w_g_reheater_input_box_open")),
            entry("InputBoxReheater", UI_CLICK)], [
            # Labelled as the memo names them.
            node("input%d" % i, local(x, -60, 110, 90), [image("", [0.9, 0.88, 0.8, 1]), button()],
                 [caption(label.upper() + "\n" + word, 0, 0, 110, 90, 18, name="label")])
            for i, x, label, word in zip(range(1, 5), (-195, -65, 65, 195), ("power", "temp", "timer", "start"),
                                         ("电源", "温度", "定时", "开始"))
        ]),
        window("w_g_reheater_input_box_open", children=[
            atari("g_reheater_atari", local(0, 0, 200, 140),
                  w_open=ref(w + "w_g_bathtub_2"), Delobjctes=[ref(w + "w_g_bathtub")]),
        ]),
    ]


CONTAINERS = [("WinA", win_a), ("WinB", win_b), ("WinC", win_c), ("WinD", win_d), ("WinE", win_e),
              ("WinF", win_f), ("WinG", win_g)]


# ---------------------------------------------------------------------------
# Items: the 26 keys of the "Get" rows, their icons and close-ups

ITEMS = [
    "item_cork", "item_cloth", "item_scale_parts_1", "item_green_key",
    "item_bottle", "item_letter", "item_goggles", "item_screwdriver", "item_wood_box", "item_scale_parts_2",
    "item_fish_bait", "item_note_pc", "item_telescope", "item_sungrass_case", "item_sungrass_open",
    "item_sungrass", "item_blue_key",
    "item_red_key", "item_fishbone_parts",
    "item_blind_key", "item_iron_plate", "item_iron_plate2", "item_matna_key", "item_keycase",
    "item_airplane_key",
    "item_reheater_memo",
]

# Close-ups that carry their own button, or children of their own.
CLOSE_UP_BUTTON = {"item_iron_plate", "item_keycase", "item_letter"}
CLOSE_UP_ATARI = {"item_bottle", "item_note_pc", "item_sungrass_case", "item_sungrass_open", "item_wood_box"}


def star_columns():
    """The letter: four columns of stars for the restaurant's four counters."""
    kids = [caption("信：打开餐厅的门（四列星星）", 0, 200, 520, 40, 22)]
    for i, count in enumerate((2, 3, 1, 3)):
        x = (i - 1.5) * 120
        kids.append(node("column%d" % (i + 1), local(x, 20, 90, 250), [image("", [0.92, 0.88, 0.78, 1],
                                                                              raycast=False)]))
        kids += [symbol("column%d_star%d" % (i + 1, m + 1), x, 20 + (m - (count - 1) / 2) * 75, 64, CASE_MARKS[1])
                 for m in range(count)]
    return kids


CLOSE_UP_CLUES = {
    "item_letter": star_columns(),
    "item_iron_plate2": [caption("透过铁板的孔看信：四个数字", 0, 200, 520, 40, 22)] + symbol_row(digits("1952"), 20, 90),
    "item_reheater_memo": [
        caption("追焚面板的按键顺序", 0, 160, 520, 40, 24),
        caption("1 TIMER → 2 POWER → 3 START → 4 TEMP", 0, 60, 560, 60, 26, name="order"),
    ],
}

# Scene-given fields of the item behaviours (their lists stay empty: what
# they hold is destroyed on every load while the item is carried).
CLOSE_UP_FIELDS = {
    "item_blue_key": {"Delobjctes": []},
    "item_green_key": {"Delobjctes": []},
    "item_red_key": {"Delobjctes": []},
    "item_letter": {"Delobjctes": []},
    "item_bottle": {"DeleteObjects": [], "item_letter": ref("UI/UpItem/Hiddens/item_letter")},
    "item_note_pc": {"DeleteObjects": []},
    "item_sungrass": {"DeleteObjects": []},
    "item_sungrass_case": {"DeleteObjects": []},
    "item_sungrass_open": {"DeleteObjects": []},
}


def close_up(key):
    comps = [image("up_" + key)]
    if key in CLOSE_UP_BUTTON:
        comps.append(button())
    behaviour = {"type": key}
    if key in CLOSE_UP_FIELDS:
        behaviour["fields"] = CLOSE_UP_FIELDS[key]
    comps.append(behaviour)
    kids = []
    if key in CLOSE_UP_ATARI:
        kids.append(hit_area("atari", local(0, -160, 240, 120)))
    kids += CLOSE_UP_CLUES.get(key, [])
    if key == "item_sungrass_open":
        # A picture of the glasses, lying on the hit area that takes them:
        # not named after the item, or the item layer would make it a tap
        # target of its own.
        kids.append(decoration("sungrass_img", local(0, -160, 240, 120)))
    return node(key, stretch=True, components=comps, children=kids)


def close_ups():
    out = [close_up(k) for k in ITEMS]
    # The unlocked wood box takes the name "item_wood_box" once its lock opens.
    out.append(node("item_wood_box_unlock", stretch=True, components=[image("up_item_wood_box_unlock")], children=[
        pickup("item_scale_parts_2", local(0, 0, 160, 120), listed_pickup("get_item_scale_parts_2")),
    ]))
    return out


def icons():
    return [node(k, local(0, 0, 84, 84), [image("icon_" + k), button()]) for k in ITEMS]


# ---------------------------------------------------------------------------
# The scene


def slots():
    out = []
    for i in range(12):
        r, c = divmod(i, 6)
        x = 56 + 104 * c
        y = 148 - 100 * r
        out.append(node("box%d" % i, local(x - 320, y - 100, 96, 92), [image("slot_off")]))
    return out


def controller():
    def ctl(name, comps):
        return node(name, components=comps)

    boxes = {"box%d" % i: ref("UI/Itembox/box%d" % i) for i in range(12)}
    settings = [{"obj": ref(WALL + n), "name": n, "bgs": "wall_" + n.lower()} for n, _ in WALLS]
    return node("Controller", children=[
        ctl("ScreenController", [{"type": "ScreenController", "fields": {
            "settings": settings,
            "LeftBtn": ref("UI/LeftBtn"),
            "RightBtn": ref("UI/RightBtn"),
        }}]),
        ctl("UpitemController", [{"type": "UpitemController"}]),
        ctl("GameController", [{"type": "GameController", "fields": {
            "bloker": ref("UI/Bloker", "Bloker"),
            "WaitAdView": ref("UI/WaitAdview"),
            "fadeinterval": 1,
            "MenuHiddenObjects": [ref("UI/MenuBtn")],
            "MenuWindow": ref("UI/MenuWindow"),
            "HintWindow": ref("UI/HintWindow"),
            "HintErrWindow": ref("UI/HintErrWindow"),
            "EventSystemObj": ref("EventSystem"),
        }}]),
        ctl("UpwinController", [{"type": "UpwinController"}]),
        ctl("ItemController", [{"type": "ItemController", "fields": dict({
            "Hiddenbox": ref("UI/HiddenItemBox"),
            "gamecontroller": ref("Controller/GameController", "GameController"),
            "itemFocusOnSprite": use_sprite("slot_on"),
            "itemFocusOffSprite": use_sprite("slot_off"),
        }, **boxes)}]),
        ctl("HintController", [{"type": "HintController", "fields": {
            "gamecontroller": ref("Controller/GameController", "GameController"),
            "HintWindow": ref("UI/HintWindow"),
            "querymanager": ref("Utili/DB Manager", "QueryManager"),
            "HintErrWindow": ref("UI/HintErrWindow"),
        }}]),
        ctl("GameManager", [{"type": "GameManager", "fields": {"WaitAdView": ref("UI/WaitAdview")}}]),
        ctl("ProviderInstaller", [{"type": "ProviderInstaller", "fields": {
            "gameController": ref("Controller/GameController", "GameController"),
            "itemController": ref("Controller/ItemController", "ItemController"),
            "hintController": ref("Controller/HintController", "HintController"),
            "upwinController": ref("Controller/UpwinController", "UpwinController"),
            "upitemController": ref("Controller/UpitemController", "UpitemController"),
            "screenController": ref("Controller/ScreenController", "ScreenController"),
            "Screen": ref("Screen"),
            "UpWindow": ref("UI/UpWindow"),
            "UpItem": ref("UI/UpItem"),
            "DenyScreen": ref("UI/DenyScreen"),
            "QueryManager": ref("Utili/DB Manager", "QueryManager"),
            "MyFade": ref("UI/MyFade", "myFade"),
        }}]),
    ])


def screen():
    walls = []
    for name, build in WALLS:
        walls.append(node(name, stretch=True,
                          components=[image("wall_" + name.lower(), [0.55, 0.55, 0.6, 1], raycast=False),
                                      {"type": name}],
                          children=build()))
    return node("Screen", stretch=True, components=[
        {"type": "ScrollRect", "fields": {"content": ref("Screen/Content"), "horizontal": True, "vertical": False,
                                          "draggable": False}},
        {"type": "ScrollSnap", "fields": {"startingPage": 0, "wrapAround": True, "transitionTime": 0.25}},
    ], children=[
        node("Content", stretch=True, children=walls),
        # Parked walls stay active (they start at load) far out of view.
        node("Evacuation", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [-20000, 0], "size": [0, 0]},
             [hidden_group()]),
    ])


def layer(name, hiddens_children, close_name, close_sprite):
    """The window layer and the item close-up layer share a shape: a dimmed
    full-screen back, the visible slot "Show", the hidden store "Hiddens" in
    the same rect, and a button after "Show" (so it is above full-window
    buttons)."""
    x0, y0, x1, y1 = SHOW_RECT
    return node(name, stretch=True, components=[image("", [0, 0, 0, 0.55])], children=[
        node("Show", box(x0, y0, x1, y1)),
        node("Hiddens", box(x0, y0, x1, y1), [hidden_group()], hiddens_children),
        node(close_name, at(320, 918, 240, 56), [image(close_sprite), button()]),
    ])


def labelled_button(name, rect, sprite, calls=None, active=True):
    return node(name, rect, [image(sprite), button(calls)], active=active)


# Window buttons are plain panels with a Chinese label, so that every
# player-facing control reads as what it does.
BUTTON_TINT = [0.93, 0.89, 0.78, 1]
LABEL_TINT = [0.15, 0.15, 0.15, 1]


# Buttons on a light strip of the same colour as BUTTON_TINT.
STRIP_BUTTON_TINT = [0.45, 0.33, 0.2, 1]


def text_button(name, rect, label, calls=None, active=True, size=26, tint=None, ink=None):
    return node(name, rect, [image("", tint or BUTTON_TINT), button(calls)], [
        node("label", stretch=True, components=[text(label, size, ink or LABEL_TINT)]),
    ], active=active)


def stretch_rect():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, 0], "size": [0, 0]}


def label(name, rect, value, size=26, color=None):
    return node(name, rect, [text(value, size, color or LABEL_TINT)])


def menu_window():
    """The menu: the two sound buttons share a slot (one shows at a time);
    the publisher button is hidden by the menu itself."""
    rows = [("SoundonBtn", "声音：开"), ("HintBtn", "提示"), ("ThutorialBtn", "玩法说明"),
            ("TitleBtn", "返回标题"), ("RetryBtn", "从头开始"), ("LineBtn", "加入QQ群"), ("GameBtn", "更多游戏")]
    kids = [label("title", at(320, 960, 400, 70), "菜单", 36)]
    for i, (name, caption) in enumerate(rows):
        kids.append(text_button(name, at(320, 860 - 95 * i, 320, 76), caption))
        if name == "SoundonBtn":
            kids.append(text_button("SoundoffBtn", at(320, 860, 320, 76), "声音：关", tint=[0.75, 0.75, 0.75, 1]))
    kids.append(text_button("CloseBtn", at(560, 1000, 80, 70), "×", size=40))
    kids.append(node("HajimekaraWindow", at(320, 568, 500, 320), [image("", [0.98, 0.96, 0.9, 1])], [
        label("message", local(0, 60, 460, 140), "确定要从头开始吗？\n所有进度都将被清除。", 28),
        text_button("RetryOK", local(-110, -90, 180, 70), "确定"),
        text_button("RetryNG", local(110, -90, 180, 70), "取消"),
    ], active=False))
    menu = {"type": "Menu", "fields": {
        n: ref("UI/MenuWindow/" + n, "Button") for n in
        ["TitleBtn", "RetryBtn", "HintBtn", "CloseBtn", "GameBtn", "LineBtn", "ThutorialBtn"]}}
    menu["fields"]["HajimekaraWindow"] = ref("UI/MenuWindow/HajimekaraWindow")
    menu["fields"]["RetryOK"] = ref("UI/MenuWindow/HajimekaraWindow/RetryOK", "Button")
    menu["fields"]["RetryNG"] = ref("UI/MenuWindow/HajimekaraWindow/RetryNG", "Button")
    return node("MenuWindow", stretch=True, components=[image("", [0.9, 0.9, 0.9, 0.97]), menu],
                children=kids, active=False)


def hint_window():
    """The hint of the current step ("Front"), covered by the locked panel
    ("Hint/box") until the video is watched; the close button sits in the
    head bar above both."""
    return node("HintWindow", stretch=True, components=[image("", [0, 0, 0, 0.6])], active=False, children=[
        node("Front", at(320, 600, 560, 600), [image("", [0.98, 0.96, 0.9, 1])], [
            node("body", local(0, -10, 520, 540), children=[
                node("Scroll View", stretch=True, components=[image("", [1, 1, 1, 0.9])], children=[
                    node("Viewport", stretch=True, children=[
                        node("Content", stretch=True, components=[text("", 26, LABEL_TINT, alignment="UpperLeft")]),
                    ]),
                ]),
            ]),
        ]),
        node("Hint", stretch=True, children=[
            node("box", at(320, 600, 560, 600), [image("", [0.98, 0.96, 0.9, 1])], [
                label("message", local(0, 80, 480, 200), "观看一段视频，\n即可查看当前这一步的提示。", 28),
                text_button("yesbtn", local(0, -160, 300, 84), "观看视频"),
            ]),
            node("bg", at(320, 940, 560, 80), children=[
                node("head", stretch=True, components=[image("", [0.55, 0.45, 0.3, 1], raycast=False)], children=[
                    label("caption", local(-40, 0, 400, 60), "提示", 30, [1, 1, 1, 1]),
                    text_button("b4", local(230, 0, 80, 60), "×", size=36),
                ]),
            ]),
        ]),
    ])


def ui():
    return node("UI", stretch=True, components=[{"type": "Canvas"}], children=[
        labelled_button("LeftBtn", at(32, 620, 56, 110), "arrow_left",
                        [call("Controller/ScreenController", "ScreenController", "Previous")]),
        labelled_button("RightBtn", at(608, 620, 56, 110), "arrow_right",
                        [call("Controller/ScreenController", "ScreenController", "Next")]),
        labelled_button("MenuBtn", at(570, 1090, 120, 70), "btn_menu",
                        [call("Controller/GameController", "GameController", "MenuWindowShow")]),
        layer("UpWindow", [node(n, stretch=True, children=build()) for n, build in CONTAINERS], "Back", "btn_back"),
        layer("UpItem", close_ups(), "Close", "btn_close"),
        # Drawn after both layers: the inventory stays tappable while a
        # window or a close-up is open.
        node("Itembox", box(0, 0, 640, 200), [image("", [0.3, 0.28, 0.34, 1], raycast=False)], slots()),
        node("HiddenItemBox", at(320, 100, 96, 92), [hidden_group()], icons()),
        menu_window(),
        hint_window(),
        # Over the hint window: the screen dimmed, a panel of its own colour
        # large enough to hide the watch button below it.
        node("HintErrWindow", stretch=True, components=[image("", [0, 0, 0, 0.6])], active=False, children=[
            node("panel", at(320, 560, 500, 380), [image("", [0.99, 0.88, 0.84, 1], raycast=False)], [
                node("bar", local(0, 160, 500, 60), [image("", [0.75, 0.3, 0.25, 1], raycast=False)], [
                    label("caption", stretch_rect(), "无法播放", 28, [1, 1, 1, 1]),
                ]),
            ]),
            label("message", at(320, 590, 440, 140), "视频暂时无法播放，\n请稍后再试。", 28),
            text_button("CloseBtn", at(320, 440, 200, 70), "关闭",
                        [call("Controller/HintController", "HintController", "HintErrWindowClose")]),
        ]),
        # Above the menu and the hint windows: the wait before an interstitial
        # is most often asked for while the menu is open.
        node("WaitAdview", stretch=True, components=[image("", [0, 0, 0, 0.7]), {"type": "WaitAdview"}],
             active=False, children=[node("label", at(320, 568, 500, 80), [text("请稍候…", 30, [1, 1, 1, 1])])]),
        node("DenyScreen", stretch=True, components=[image("", [0, 0, 0, 0])], active=False),
        node("Bloker", stretch=True, components=[image("", [0, 0, 0, 0]), {"type": "Bloker",
                                                                            "fields": {"Limitsecound": 0.5}}],
             active=False),
        node("MyFade", stretch=True, components=[image("", [0, 0, 0, 0]), {"type": "myFade"}], active=False),
    ])


def list_components(n):
    """Every node of the scene lists its components, an empty list where it
    has none (after its other keys)."""
    n.setdefault("components", [])
    for child in n.get("children", []):
        list_components(child)
    return n


def scene():
    objects = [
        node("Main Camera", components=[{"type": "Camera", "fields": {"background": [0.08, 0.08, 0.1, 1]}}]),
        node("EventSystem", components=[{"type": "EventSystem"}]),
        controller(),
        node("Utili", children=[
            node("DB Manager", components=[
                {"type": "SqliteManager", "fields": {"databaseFile": "escape-room.db"}},
                {"type": "QueryManager", "fields": {"dbManager": ref("Utili/DB Manager", "SqliteManager")}},
            ]),
        ]),
        screen(),
        ui(),
    ]
    return {"objects": [list_components(n) for n in objects]}


def tutorial():
    """The template "Tutorial": two pages side by side on one strip
    ("bgFrame", page one in view at local x 332, page two at -397) and the
    next, previous and close buttons, wired by its behaviour. It sits in the
    top bar, left of the menu button (which stays in reach), until it is
    closed; only its buttons take taps, and they stand out from the strip."""
    def page(name, caption):
        return node(name, local(-332 if name == "page1" else 397, 0, 470, 90),
                    [image("", [1, 1, 1, 1], raycast=False)],
                    [node("label", stretch=True, components=[text(caption, 22, [0.15, 0.15, 0.15, 1])])])
    return node("Tutorial", stretch=True, components=[{"type": "Tutotial", "fields": {
        "bgFrame": ref("Tutorial/window/bgFrame"),
        "nextbtn": ref("Tutorial/window/nextbtn", "Button"),
        "prevbtn": ref("Tutorial/window/prevbtn", "Button"),
        "closebtn": ref("Tutorial/window/closebtn", "Button"),
    }}], children=[
        node("window", local(-65, 478, 490, 170), [image("", [0.97, 0.95, 0.88, 0.94], raycast=False)], [
            node("bgFrame", local(332, 30, 1458, 90), children=[
                page("page1", "点击物品栏选择物品，再点击一次放大查看"),
                page("page2", "选择另一件物品，再点击放大的物品即可组合"),
            ]),
            text_button("prevbtn", local(-170, -52, 120, 44), "上一页", size=20, tint=STRIP_BUTTON_TINT,
                        ink=[1, 1, 1, 1]),
            text_button("nextbtn", local(170, -52, 120, 44), "下一页", size=20, tint=STRIP_BUTTON_TINT,
                        ink=[1, 1, 1, 1]),
            text_button("closebtn", local(0, -52, 140, 44), "关闭", size=20, tint=STRIP_BUTTON_TINT, ink=[1, 1, 1, 1]),
        ]),
    ])


def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    if len(sys.argv) > 1:
        # Only the scene, to another file (to compare it with the committed one).
        write_json(sys.argv[1], scene())
        return
    write_json(SCENE_FILE, scene())
    write_json(TUTORIAL_FILE, tutorial())
    with open(SPRITE_LIST, encoding="utf-8") as f:
        listed = {line.strip() for line in f}
    missing = [k for k in sprite_keys if k not in listed]
    if missing:
        with open(SPRITE_LIST, "a", encoding="utf-8") as f:
            if SPRITE_MARK not in listed:
                f.write(SPRITE_MARK + "\n")
            for k in missing:
                f.write(k + "\n")
    print("wrote %s; %d sprite keys, %d appended" % (SCENE_FILE, len(sprite_keys), len(missing)), file=sys.stderr)


if __name__ == "__main__":
    main()
