#!/usr/bin/env python3
"""Writes the scenes around the play: the title assets/scenes/TitleScene.json
and the ending assets/scenes/EndingScene.json, with the templates they make
at run time (the splash "AppInitBg" and the opt-in window "OptinTutorial").

    python3 assets/tools/make_frame_scenes.py

The building blocks and the layout conventions are those of the play
scene's generator (make_game_scene.py): a 640 x 1136 canvas, origin at the
bottom-left. Every control is a plain panel with a Chinese label, so no
sprite key is needed.
"""

import os

import make_game_scene as g
from make_game_scene import at, call, image, label, local, node, ref, text, text_button

SCENES = os.path.join(g.ASSETS, "scenes")
TEMPLATES = os.path.join(g.ASSETS, "templates")

WHITE = [1, 1, 1, 1]
SKY = [0.62, 0.82, 0.95, 1]
SEA = [0.16, 0.47, 0.72, 1]
SAND = [0.93, 0.85, 0.66, 1]
INK = [0.12, 0.16, 0.24, 1]


def frame(behaviours, ui_children):
    """Camera, input, the scene's behaviours, then the canvas."""
    objects = [
        node("Main Camera", components=[{"type": "Camera", "fields": {"background": [0.08, 0.08, 0.1, 1]}}]),
        node("EventSystem", components=[{"type": "EventSystem"}]),
    ] + behaviours + [
        node("UI", stretch=True, components=[{"type": "Canvas"}], children=ui_children),
    ]
    return {"objects": [g.list_components(n) for n in objects]}


def beach(name, rect):
    """Sky, sea and sand in bands, with the cottage on the sand."""
    return node(name, rect, [image("", SKY, raycast=False)], [
        node("sea", g.box(0, 380, 640, 620), [image("", SEA, raycast=False)]),
        node("sand", g.box(0, 0, 640, 380), [image("", SAND, raycast=False)]),
        node("cottage", at(460, 470, 220, 150), [image("", [0.97, 0.95, 0.9, 1], raycast=False)], [
            node("roof", local(0, 100, 250, 50), [image("", [0.62, 0.32, 0.22, 1], raycast=False)]),
            node("door", local(0, -35, 50, 80), [image("", [0.45, 0.3, 0.2, 1], raycast=False)]),
        ]),
    ])


def line_window(name, active=False):
    """The LINE window: tapping it opens the page, "Close" hides it."""
    return node(name, at(320, 568, 480, 300), [image("", [0.98, 0.96, 0.9, 1]), g.button(), {"type": "LineShere"}], [
        label("message", local(0, 40, 440, 140), "点击这里打开官方LINE主页", 28),
        text_button("Close", local(0, -100, 180, 64), "关闭"),
    ], active=active)


def title_scene():
    title = node("Title", components=[{"type": "Title", "fields": {
        "StartBtn": ref("UI/StartBtn"),
        "PrivacyBtn": ref("UI/PrivacyBtn"),
        "LineBtn": ref("UI/LineBtn"),
        "TwitterBtn": ref("UI/TwitterBtn"),
        "LineWindow": ref("UI/LineWindow"),
        "playstart": ref("UI/StartBtn/label", "Text"),
    }}])
    ad_manager = node("AdManager", components=[{"type": "AdManager"}])
    ui = [
        beach("bg", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, 0], "size": [0, 0]}),
        node("caption", at(320, 930, 560, 60), [text("逃脱游戏", 34, INK)]),
        node("titleText", at(320, 840, 560, 110), [text("索雷尔", 80, INK)]),
        node("subtitle", at(320, 750, 560, 60), [text("静谧的海边小屋", 40, INK)]),
        text_button("StartBtn", at(320, 300, 320, 96), "开始游戏", [call("Title", "Title", "GameStart")], size=36),
        text_button("PrivacyBtn", at(180, 150, 220, 64), "隐私政策", [call("Title", "Title", "PrivacyShow")], size=24),
        text_button("LineBtn", at(460, 150, 220, 64), "加入QQ群", [call("Title", "Title", "LineWindowOpen")],
                    size=24),
        # Named by the title; this edition offers no second social page.
        text_button("TwitterBtn", at(320, 70, 220, 56), "官方账号", active=False, size=24),
        line_window("LineWindow"),
    ]
    return frame([title, ad_manager], ui)


def ending_scene():
    end = node("End", components=[{"type": "End", "fields": {
        "Bg": ref("UI/Bg"),
        "BlackBg": ref("UI/BlackBg"),
        "Air": ref("UI/Air"),
        "thk": ref("UI/thk"),
        "Airline": ref("UI/Airline"),
        "TitleBtnObj": ref("UI/TitleBtnObj"),
        "ReviewBtnObj": ref("UI/ReviewBtnObj"),
        "LineBtnObj": ref("UI/LineBtnObj"),
        "ReviewWindow": ref("UI/ReviewWindow"),
        "LineWindowObj": ref("UI/LineWindowObj"),
    }}])
    clear = [1, 1, 1, 0]
    ui = [
        # The picture is two screens tall: the cottage in view first, then
        # it slides down 1017 units to the sky where the plane flies.
        node("Bg", local(0, 0, 640, 3200), [image("", SKY, raycast=False)], [
            beach("cottage_view", local(0, 0, 640, 1136)),
            node("sun", local(-200, 1420, 120, 120), [image("", [1, 0.93, 0.6, 1], raycast=False)]),
            node("cloud", local(150, 1480, 220, 60), [image("", WHITE, raycast=False)]),
        ]),
        node("Airline", at(250, 818, 300, 6), [image("", clear, raycast=False)]),
        # One picture, so that the whole plane fades in (a part of its own
        # would show before it).
        node("Air", at(440, 820, 150, 44), [image("", [0.95, 0.95, 0.98, 0], raycast=False)]),
        node("thk", at(320, 620, 560, 180), [text("恭喜你成功逃脱！\n感谢游玩。", 40, [0.12, 0.16, 0.24, 0])]),
        node("ReviewWindow", at(320, 440, 520, 80), [text("喜欢这款游戏吗？欢迎留下评价！", 26, INK)], active=False),
        # Faded in to white before it shows.
        node("TitleBtnObj", at(320, 320, 300, 90), [image("", [1, 1, 1, 0]), g.button()], [
            node("label", stretch=True, components=[text("返回标题", 34, g.LABEL_TINT)]),
        ], active=False),
        text_button("ReviewBtnObj", at(320, 200, 300, 80), "去评价", active=False, size=30),
        text_button("LineBtnObj", at(540, 70, 170, 56), "官方账号", size=22),
        line_window("LineWindowObj"),
        node("BlackBg", stretch=True, components=[image("", [0, 0, 0, 1])]),
    ]
    return frame([end], ui)


def app_init_bg():
    return g.list_components(node("AppInitBg", stretch=True, components=[image("", [0.07, 0.09, 0.13, 1])], children=[
        node("maker", at(320, 600, 560, 100), [text("HARVEL GAMES", 52, WHITE)]),
        node("presents", at(320, 520, 560, 60), [text("出品", 30, [0.8, 0.82, 0.88, 1])]),
    ]))


def optin_tutorial():
    return g.list_components(node("OptinTutorial", stretch=True, components=[
        image("", [0, 0, 0, 0.6]), {"type": "OptinTutolial"}], children=[
        node("window", at(320, 620, 520, 360), [image("", [0.98, 0.96, 0.9, 1])], [
            label("message", local(0, 60, 480, 200), "欢迎来到海边小屋！\n点击画面中的物品进行调查。", 28),
        ]),
        text_button("Button", at(320, 420, 240, 80), "开始"),
        node("hands", local(154, -790, 80, 80), [image("", [1, 0.85, 0.7, 1], raycast=False)]),
    ]))


def main():
    # The play scene's module records keys of its own tables when imported.
    before = set(g.sprite_keys)
    g.write_json(os.path.join(SCENES, "TitleScene.json"), title_scene())
    g.write_json(os.path.join(SCENES, "EndingScene.json"), ending_scene())
    g.write_json(os.path.join(TEMPLATES, "AppInitBg.json"), app_init_bg())
    g.write_json(os.path.join(TEMPLATES, "OptinTutorial.json"), optin_tutorial())
    used = [k for k in g.sprite_keys if k not in before]
    if used:
        raise SystemExit("these scenes use no sprite keys; found " + ", ".join(used))


if __name__ == "__main__":
    main()
