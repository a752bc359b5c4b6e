#!/usr/bin/env python3
"""Writes the player-protection kit's templates into assets/templates:
PGKCanvas.json (the kit's canvas with its layers, banner and label) and
the dialogs it instantiates: LimitTipDialog.json, RealNameDialog.json,
AlertDialog.json and ToastView.json. Run it after changing the layout:

    python3 assets/tools/make_kit_templates.py

Layout: the canvas is 640 x 1136 with the origin at the bottom-left; the
dialogs sit centred on it. The shadow and the progress layer cover the
whole canvas and take every tap, so nothing of the game below can be hit
while they show.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(os.path.dirname(HERE), "templates")

DIALOG_BG = [0.98, 0.97, 0.94, 1]
# Dark enough for the white labels to read (a contrast of 4.5:1 or more).
BUTTON_BG = [0.68, 0.33, 0.08, 1]
BUTTON_ALT = [0.4, 0.4, 0.4, 1]
INK = [0.15, 0.15, 0.15, 1]
WHITE = [1, 1, 1, 1]


def local(x, y, w, h):
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pos": [x, y], "size": [w, h]}


def top(y, w, h):
    return {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pos": [0, y], "size": [w, h]}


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


def image(color, raycast=True):
    fields = {"sprite": "", "color": color}
    if not raycast:
        fields["raycastTarget"] = False
    return {"type": "Image", "fields": fields}


def text(value, size=24, color=INK, alignment="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": alignment,
                                       "raycastTarget": False, "color": color}}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def group(alpha=1):
    return {"type": "CanvasGroup", "fields": {"alpha": alpha}}


def label(name, rect, value, size=24, color=INK, alignment="MiddleCenter", active=True):
    return node(name, rect, [text(value, size, color, alignment)], active=active)


def button(root, path, name, rect, caption, color=BUTTON_BG, calls=None, active=True):
    """A button whose label is its child "Text", marked for the dialogs."""
    fields = {"onClick": calls} if calls else {}
    return node(name, rect, [image(color), {"type": "Button", "fields": fields},
                             {"type": "UIMarker", "fields": {"m_Labeltext": ref(f"{root}/{path}{name}/Text")}}],
                [label("Text", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, 0], "size": [0, 0]},
                       caption, 26, WHITE)], active=active)


def write(name, template):
    with open(os.path.join(TEMPLATES, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(template, f, ensure_ascii=False, indent=1)
        f.write("\n")


def canvas():
    r = "PGKCanvas"
    return node(r, stretch=True, components=[
        {"type": "Canvas"},
        {"type": "PGKRoot", "fields": {
            "m_ShadowLayer": ref(f"{r}/ShadowLayer"),
            "m_ProgressWaitLayer": ref(f"{r}/ProgressWaitLayer"),
            "m_LayerDialogView": ref(f"{r}/LayerDialogView"),
            "m_LayerAlertView": ref(f"{r}/LayerAlertView"),
            "m_LayerToastView": ref(f"{r}/LayerToastView"),
            "m_LimitTipDialogPrefab": "LimitTipDialog",
            "m_DialogRealNamePrefab": "RealNameDialog",
            "m_AlertDialogPrefab": "AlertDialog",
            "m_ToastViewPrefab": "ToastView",
            "m_PopCountTimeTipView": ref(f"{r}/PopCountTimeTipView", "PopCountTimeTipView"),
            "m_LabelCountDown": ref(f"{r}/LabelCountDown", "Text"),
        }}], children=[
        node("ShadowLayer", stretch=True, components=[image([0, 0, 0, 0.6])], active=False),
        node("LayerDialogView", stretch=True),
        node("LayerAlertView", stretch=True),
        node("PopCountTimeTipView", top(-70, 600, 90),
             [image([0.2, 0.2, 0.2, 0.9]), group(0),
              {"type": "PopCountTimeTipView", "fields": {"m_title": ref(f"{r}/PopCountTimeTipView/title", "Text")}}],
             [label("title", local(0, 0, 580, 80), "", 20, WHITE)], active=False),
        node("LabelCountDown", {"anchorMin": [1, 1], "anchorMax": [1, 1], "pos": [-150, -140], "size": [280, 40]},
             [text("", 22, [0.85, 0.1, 0.1, 1], "MiddleRight")], active=False),
        node("LayerToastView", stretch=True),
        node("ProgressWaitLayer", stretch=True, components=[image([0, 0, 0, 0.5])],
             children=[label("Text", local(0, 0, 400, 60), "请稍候…", 28, WHITE)], active=False),
    ])


def limit_tip_dialog():
    r = "LimitTipDialog"
    return node(r, stretch=True, components=[
        group(0),
        {"type": "LimitTipDialog", "fields": {
            "bt_tip_confirm": ref(f"{r}/Panel/bt_tip_confirm", "Button"),
            "bt_tip_quit": ref(f"{r}/Panel/bt_tip_quit", "Button"),
            "tv_content": ref(f"{r}/Panel/tv_content", "Text"),
            "tv_title": ref(f"{r}/Panel/tv_title", "Text"),
            "tv_real_tip": ref(f"{r}/Panel/ll_auth_tip/tv_real_tip", "Text"),
            "ll_bubble_popup": ref(f"{r}/Panel/ll_bubble_popup"),
            "ll_auth_switch": ref(f"{r}/Panel/ll_auth_switch"),
            "ll_auth_tip": ref(f"{r}/Panel/ll_auth_tip"),
        }}], children=[
        node("Panel", local(0, 0, 580, 640), [image(DIALOG_BG)], [
            label("tv_title", local(0, 270, 520, 60), "", 32),
            label("tv_content", local(0, 80, 520, 300), "", 22, INK, "UpperLeft"),
            node("ll_auth_tip", local(0, -110, 520, 60), children=[
                label("tv_real_tip", local(0, 0, 520, 60), "实名信息仅用于防沉迷认证，不会用于其他用途。", 18)]),
            node("ll_bubble_popup", local(0, -160, 520, 40), [image([1, 1, 0.8, 1], raycast=False)], active=False),
            node("ll_auth_switch", local(0, -170, 300, 44),
                 [image([0, 0, 0, 0]), {"type": "ViewClickListener"},
                  {"type": "Button", "fields": {"onClick": [
                      {"target": f"{r}/Panel/ll_auth_switch", "component": "ViewClickListener",
                       "method": "FireClick"}]}}],
                 [label("Text", local(0, 0, 300, 44), "切换账号", 22, [0.1, 0.4, 0.8, 1])], active=False),
            button(r, "Panel/", "bt_tip_confirm", local(135, -250, 250, 72), "确定"),
            button(r, "Panel/", "bt_tip_quit", local(-135, -250, 250, 72), "退出", BUTTON_ALT),
        ]),
    ])


def real_name_dialog():
    r = "RealNameDialog"

    def field(name, y, hint):
        return node(name, local(0, y, 480, 64), [image(WHITE), {"type": "InputField"}],
                    [label("Hint", local(-150, 0, 160, 64), hint, 20, [0.5, 0.5, 0.5, 1], "MiddleLeft")])

    return node(r, stretch=True, components=[
        group(0),
        {"type": "RealNameDialog", "fields": {
            "bt_sumbit": ref(f"{r}/Panel/bt_sumbit", "Button"),
            "bt_close": ref(f"{r}/Panel/bt_close", "Button"),
            "bt_back": ref(f"{r}/Panel/bt_back", "Button"),
            "tv_title": ref(f"{r}/Panel/tv_title", "Text"),
            "et_name": ref(f"{r}/Panel/et_name", "InputField"),
            "et_identify": ref(f"{r}/Panel/et_identify", "InputField"),
            "tv_tip": ref(f"{r}/Panel/tv_tip", "Text"),
            "m_waitLayer": ref(f"{r}/Panel/m_waitLayer"),
        }}], children=[
        node("Panel", local(0, 0, 580, 700), [image(DIALOG_BG)], [
            label("tv_title", local(0, 300, 520, 60), "实名认证", 32),
            label("tv_tip", local(0, 170, 520, 180), "", 18, INK, "UpperLeft"),
            field("et_name", 40, "姓名"),
            field("et_identify", -50, "身份证号"),
            button(r, "Panel/", "bt_sumbit", local(0, -200, 400, 72), "提交"),
            button(r, "Panel/", "bt_close", local(250, 310, 56, 56), "×", BUTTON_ALT),
            button(r, "Panel/", "bt_back", local(-250, 310, 56, 56), "‹", BUTTON_ALT),
            node("m_waitLayer", stretch=True, components=[image([0, 0, 0, 0.4])],
                 children=[label("Text", local(0, 0, 400, 60), "请稍候…", 26, WHITE)], active=False),
        ]),
    ])


def alert_dialog():
    r = "AlertDialog"
    return node(r, stretch=True, components=[
        group(0),
        {"type": "AlertDialog", "fields": {
            "tv_title": ref(f"{r}/Panel/tv_title", "Text"),
            "tv_message": ref(f"{r}/Panel/tv_message", "Text"),
            "bt_confirm": ref(f"{r}/Panel/bt_confirm", "Button"),
            "bt_cancel": ref(f"{r}/Panel/bt_cancel", "Button"),
        }}], children=[
        node("Blocker", stretch=True, components=[image([0, 0, 0, 0.3])]),
        node("Panel", local(0, 0, 520, 360), [image(DIALOG_BG)], [
            label("tv_title", local(0, 130, 460, 50), "", 28),
            label("tv_message", local(0, 30, 460, 120), "", 24),
            button(r, "Panel/", "bt_confirm", local(110, -120, 200, 64), "确定"),
            button(r, "Panel/", "bt_cancel", local(-110, -120, 200, 64), "取消", BUTTON_ALT),
        ]),
    ])


def toast_view():
    r = "ToastView"
    return node(r, local(0, -300, 560, 90), [
        image([0, 0, 0, 0.75], raycast=False), group(0),
        {"type": "ToastView", "fields": {"tv_title": ref(f"{r}/tv_title", "Text")}}],
        [label("tv_title", local(0, 0, 540, 80), "", 22, WHITE)])


if __name__ == "__main__":
    write("PGKCanvas", canvas())
    write("LimitTipDialog", limit_tip_dialog())
    write("RealNameDialog", real_name_dialog())
    write("AlertDialog", alert_dialog())
    write("ToastView", toast_view())
