#!/usr/bin/env python3
"""Writes the UI prefabs (assets/prefabs/ui/*.json): the HUD and every window.

The look is set once here: the palette, the button styles, the card with its
banner, and each window's layout in canvas units (y up; the canvas is about
1080 by 1920 on a phone held upright and 1920 by 1080 held sideways, its short
side never under about 960; each window's panel shrinks to fit the screen's
safe area, and whatever sits at an edge keeps out of the notch and the bars).
Anything pressed is at least FINGER units across, which is 48 CSS pixels or
more on every screen from 4:3 to 20:9 (tests/ui/LayoutTest). Buttons bound to the UI controller are wired in ui.json,
which holds every window; a window's own buttons are wired in its file. Edit
the tables below and run this again; the prefab files are its output.
"""
import json
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "prefabs", "ui")
SPRITES = "sprites/ui/"

# Palette.
INK = "#27325A"        # text on white
MUTED = "#8089A8"      # secondary text on white
CARD = "#FFFFFF"
DIM = [0.04, 0.07, 0.19, 0.55]
SHADOW = [0.04, 0.07, 0.19, 0.35]
TEXT_SHADOW = [0.05, 0.08, 0.25, 0.35]

# Button styles: face gradient (top, bottom), the darker base under it, the text colour.
STYLES = {
    "green": ("#5BE895", "#2DB862", "#1E8E4B", "#FFFFFF"),
    "video": ("#A98AFF", "#7347F2", "#5330BF", "#FFFFFF"),
    "orange": ("#FFC955", "#FF9319", "#D26C0A", "#FFFFFF"),
    "blue": ("#62C8FF", "#2F8CF2", "#1F63BD", "#FFFFFF"),
    "red": ("#FF8A8A", "#F0475B", "#B82B3E", "#FFFFFF"),
    "white": ("#FFFFFF", "#E8EDF8", "#C3CCE2", INK),
    "dark": ("#3A4570", "#27325A", "#161E3D", "#FFFFFF"),
}

UI = "/UI"  # where the UI controller is, from the scene
FINGER = 150  # the least size of anything pressed, in canvas units


def rect(size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "m_anchorMin": list(anchor), "m_anchorMax": list(anchor_max or anchor),
            "m_pivot": list(pivot), "m_anchoredPosition": list(pos), "m_sizeDelta": list(size)}


def stretch(inset=(0, 0), offset=(0, 0)):
    """A rect that fills its parent, smaller by `inset` on each side."""
    return rect(size=(-2 * inset[0], -2 * inset[1]), pos=offset, anchor=(0, 0), anchor_max=(1, 1))


def image(color="#FFFFFF", sprite=None, sliced=False, border=44, border_scale=1.0, gradient=None, raycast=False):
    c = {"type": "Image", "m_color": color, "m_raycastTarget": raycast}
    if sprite:
        c["m_sprite"] = SPRITES + sprite + ".png"
    if sliced:
        c["m_type"] = "Sliced"
        c["m_border"] = [border] * 4
        c["m_borderScale"] = border_scale
    if gradient:
        c["m_material"] = {"shader": "background", "colors": {"_Color0": gradient[1], "_Color1": gradient[0]}}
    return c


def label(text, size, color=INK, align="Center", shadow=None):
    c = {"type": "TextLabel", "m_text": text, "m_fontSize": size, "m_color": color, "m_align": align}
    if shadow:
        c["m_shadowColor"] = shadow
        c["m_shadowOffset"] = [0, -4]
    return c


def wallet(pos, wide_pos, anchor=(1, 1), wide_anchor=None):
    """The player's crystals, all won so far: a pill with the crystal and the count."""
    return node("Wallet", [rect((250, 96), pos, anchor), {"type": "CrystalWallet", "m_count": "Wallet/Count"},
                           {"type": "WideLayout", "m_anchor": list(wide_anchor or anchor), "m_position": list(wide_pos), "m_keepSafe": True}], [
        node("Pill", [stretch(), image([0.05, 0.1, 0.3, 0.42], "rounded", True, border_scale=1.05)]),
        icon("Crystal", "crystal", 70, (-78, 0)),
        node("Count", [rect((150, 90), (40, 0)), label("0", 54, "#FFFFFF", "Left", TEXT_SHADOW)]),
    ])


def wide(pos, size=None, anchor=(0.5, 0.5)):
    """Where a widget goes on a wide screen (a phone held sideways)."""
    c = {"type": "WideLayout", "m_anchor": list(anchor), "m_position": list(pos)}
    if size:
        c["m_size"] = list(size)
    return c


def sideways(n, pos, size=None, anchor=(0.5, 0.5)):
    """The node, placed elsewhere on a wide screen."""
    n["components"].insert(1, wide(pos, size, anchor))
    return n


def node(name, components, children=None, active=True, scale=None):
    n = {"name": name, "layer": "UI", "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    if scale is not None:
        n["scale"] = scale
    return n


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def text_node(name, text, size, box, pos=(0, 0), color=INK, align="Center", shadow=None, active=True, anchor=(0.5, 0.5)):
    return node(name, [rect(box, pos, anchor), label(text, size, color, align, shadow)], active=active)


def icon(name, sprite, size, pos=(0, 0), color="#FFFFFF", active=True, anchor=(0.5, 0.5), children=None):
    return node(name, [rect((size, size), pos, anchor), image(color, sprite)], children=children, active=active)


def button(name, text, style, size, pos=(0, 0), on_click=None, icon_sprite=None, text_size=64, anchor=(0.5, 0.5),
           active=True, interactable=True, extra=None, extra_components=None):
    """A raised, rounded button: a darker base, a gradient face, an optional icon left of the text."""
    top, bottom, base, ink = STYLES[style]
    w, h = size
    radius_scale = min(1.0, h / 2 / 44.0) * 0.92
    parts = [
        node("Base", [stretch(offset=(0, -9)), image(base, "rounded", True, border_scale=radius_scale)]),
        node("Face", [stretch(), image("#FFFFFF", "rounded", True, border_scale=radius_scale, gradient=(top, bottom))]),
    ]
    text_x, text_w = 0, w - h * 0.6
    if icon_sprite:
        isz = h * 0.5
        parts.append(icon("Icon", icon_sprite, isz, (-w / 2 + h * 0.55, 0), ink))
        # The text from just past the icon to the button's end, never under it.
        left, right = -w / 2 + h * 0.85, w / 2 - h * 0.12
        text_x, text_w = (left + right) / 2, right - left
    if text:
        parts.append(node("Text", [rect((text_w, h), (text_x, 2)), label(text, text_size, ink, shadow=TEXT_SHADOW if ink == "#FFFFFF" else None)]))
    parts += extra or []
    comps = [rect(size, pos, anchor), {"type": "Button", "m_interactable": interactable, "m_onClick": on_click}]
    comps += extra_components or []
    return node(name, comps, parts, active=active)


def round_button(name, sprite, style, size, pos, on_click=None, anchor=(0.5, 0.5), control="Button", extra=None, extra_fields=None):
    top, bottom, base, ink = STYLES[style]
    parts = [
        node("Base", [stretch(offset=(0, -7)), image(base, "circle")]),
        node("Face", [stretch(), image("#FFFFFF", "circle", gradient=(top, bottom))]),
        icon("Icon", sprite, size * 0.56, (0, 0), ink),
    ] + (extra or [])
    ctl = {"type": control}
    if control == "Button":
        ctl["m_onClick"] = on_click
    ctl.update(extra_fields or {})
    return node(name, [rect((size, size), pos, anchor), ctl], parts)


def link(name, text, size=(560, FINGER), pos=(0, 0), on_click=None, active=True, color=MUTED, text_size=46):
    """A quiet text button (no thanks)."""
    return node(name, [rect(size, pos), {"type": "Button", "m_onClick": on_click}],
                [node("Text", [stretch(), label(text, text_size, color)])], active=active)


def card(size, banner_text, banner_style, content, banner_size=(640, 150), banner_text_size=80, pop=True, wide_size=None):
    """A window's panel: it fits the screen, pops in, casts a soft shadow, and carries a coloured banner."""
    w, h = size
    top, bottom, base, _ = STYLES[banner_style]
    children = [
        node("Shadow", [stretch(inset=(-34, -34), offset=(0, -18)), image(SHADOW, "shadow", True, border=64, border_scale=1.0)]),
        node("Back", [stretch(), image(CARD, "rounded", True, border_scale=1.2)]),
    ]
    banner = []
    if banner_text is not None:
        # Drawn last, over whatever of the content reaches up to it (a glow, a cover).
        banner.append(node("Banner", [rect(banner_size, (0, -12), (0.5, 1)),], [
            node("Base", [stretch(offset=(0, -10)), image(base, "rounded", True, border_scale=1.0)]),
            node("Face", [stretch(), image("#FFFFFF", "rounded", True, border_scale=1.0, gradient=(top, bottom))]),
            node("Text", [stretch(), label(banner_text, banner_text_size, "#FFFFFF", shadow=TEXT_SHADOW)]),
        ]))
    card_node = node("Card", [stretch()] + ([{"type": "PopIn"}] if pop else []), children + content + banner)
    # The banner stands out over the card's top edge: the margin keeps it on a wide screen too.
    overhang = banner_size[1] / 2 - 12 if banner_text is not None else 0
    comps = [rect(size)] + ([wide((0, 0), wide_size)] if wide_size else []) + [
        {"type": "FitToScreen", "m_margin": 40, "m_overhang": overhang}]
    return node("Panel", comps, [card_node])


def window(name, component, panel, dim=True, extra_before=None):
    children = []
    if dim:
        children.append(node("Dim", [stretch(), image(DIM)]))
    children += extra_before or []
    children.append(panel)
    return node(name, [stretch(), component], children, active=False)


def timer_badge(pos, style="video"):
    """The countdown: a ring with the seconds left, beside the continue button."""
    top, bottom, base, _ = STYLES[style]
    return node("Timer", [rect((150, 150), pos)], [
        node("Back", [stretch(), image("#FFFFFF", "circle")]),
        node("Ring", [stretch(inset=(6, 6)), image(bottom, "circle_outline")]),
        node("Seconds", [stretch(), label("6", 72, bottom), {"type": "CountdownTick"}]),
    ])


def timer_bar(pos, width):
    _, bottom, _, _ = STYLES["video"]
    return node("TimeBar", [rect((width, 22), pos)], [
        node("Track", [stretch(), image("#E3E7F2", "rounded", True, border_scale=0.25)]),
        node("Fill", [stretch(), image(bottom, None)]),
    ])


OVERRIDES = {}  # prefab file -> its bindings to the UI controller, set where the prefab is placed


def take_ui_calls(root):
    """A prefab cannot point into the scene: bindings to the UI controller come out of it, as overrides."""
    found = {}

    def walk(n, path):
        for c in n.get("components", []):
            for key in ("m_onClick", "m_onValueChanged"):
                v = c.get(key)
                if isinstance(v, dict) and v.get("target") == UI:
                    found.setdefault(path, {})[c["type"]] = {key: dict(v, target=".")}
                    c[key] = None
        for ch in n.get("children", []):
            if "name" in ch:
                walk(ch, ch["name"] if not path else path + "/" + ch["name"])

    walk(root, "")
    return found


def prefab(name, root, about):
    os.makedirs(OUT, exist_ok=True)
    OVERRIDES[name] = take_ui_calls(root)
    with open(os.path.join(OUT, name), "w") as f:
        json.dump({"// about": about + " Written by tools/make_ui.py.", "root": root}, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- HUD

def hud():
    slots = []
    for i in range(5):
        slots.append(node(f"Slot{i}", [rect((128, 40)), image([1, 1, 1, 0.45], "rounded", True, border_scale=0.45)], [
            node("Fill", [stretch(inset=(5, 5)), image("#FFFFFF", "rounded", True, border_scale=0.34)]),
        ]))
    current = node("CurrentLevel", [rect((112, 112))], [
        node("Base", [stretch(offset=(0, -6)), image(STYLES["orange"][2], "circle")]),
        node("Face", [stretch(), image("#FFFFFF", "circle", gradient=STYLES["orange"][:2])]),
        node("Number", [stretch(), label("1", 60, "#FFFFFF", shadow=TEXT_SHADOW)]),
    ])
    nxt = node("NextLevel", [rect((112, 112))], [
        node("Base", [stretch(offset=(0, -6)), image("#C3CCE2", "circle")]),
        node("Face", [stretch(), image("#FFFFFF", "circle")]),
        node("Number", [stretch(), label("2", 60, INK)]),
    ])
    bar = node("Bar", [rect((900, 120), (0, -120), (0.5, 1)),
                       {"type": "RowLayout", "m_spacing": 14},
                       {"type": "ProgressBar", "m_SubLevelsImage": [f"Top/Bar/Slot{i}" for i in range(5)],
                        "m_colComplete": "#3BD07A", "m_colCurrent": "#FFB020"}],
               [current] + slots + [nxt])
    count_color = "#FFFFFF"

    # Each counter carries its own pill, so a hidden counter leaves no empty pill behind.
    def counter_icon(name, sprite, count, active, extra=()):
        return node(name, [rect((84, 84), (-64, 0))], [
            node("Pill", [rect((300, 104), (64, 0)), image([0.05, 0.1, 0.3, 0.28], "rounded", True, border_scale=1.1)]),
            node("Picture", [stretch(), image("#FFFFFF", sprite)]),
            node("Count", [rect((200, 90), (142, 0)), label(count, 58, count_color, "Left", TEXT_SHADOW)]),
        ] + list(extra), active=active)
    rings = counter_icon("RingIcon", "ring_icon", "0/0", True, [icon("Complete", "check", 70, (92, 0), "#4CE08C", active=False)])
    gems = counter_icon("GemIcon", "crystal", "0", False)
    counter = node("Counter", [rect((300, 104), (0, -248), (0.5, 1))], [rings, gems])
    streak = text_node("Streak", "2 IN A ROW", 52, (600, 80), (0, -350), "#FFE27A", shadow=TEXT_SHADOW, active=False, anchor=(0.5, 1))
    top = node("Top", [stretch(), {"type": "InSafeArea"}], [bar, counter, streak])
    score = text_node("Score", "0", 60, (300, 90), (190, -120), "#FFFFFF", shadow=TEXT_SHADOW, active=False, anchor=(0, 1))
    # Just above where the hero flies on an upright screen.
    plus_one = text_node("PlusOne", "+1", 110, (300, 140), (0, -200), "#FFE27A", shadow=[0.35, 0.2, 0.0, 0.55], active=False)
    game_ui = {"type": "GameUI",
               "// m_txtScore": "nothing in the game raises the run's score, so its label stays hidden",
               "m_txtScore": "Score", "m_gemIcon": "Top/Counter/GemIcon", "m_gemCount": "Top/Counter/GemIcon/Count",
               "m_RingIcon": "Top/Counter/RingIcon", "m_RingCount": "Top/Counter/RingIcon/Count",
               "m_RingComlete": "Top/Counter/RingIcon/Complete",
               "m_txtCurrentLevel": "Top/Bar/CurrentLevel/Number", "m_txtNextLevel": "Top/Bar/NextLevel/Number",
               "m_progressBar": "Top/Bar",
               "m_plusOne": "PlusOne", "m_streak": "Top/Streak",
               "// m_streakText": "the run of rings taken without a miss, from the second on",
               "m_streakText": "{n} IN A ROW", "m_streakFrom": 2,
               "// m_missText": "a ring flown past untaken: said where +1 pops, as the ring flashes",
               "m_missText": "MISSED", "m_missColor": "#FF4D5E"}
    # Below the hero, above the thumb.
    prompt = node("Prompt", [rect((940, 150), (0, 330), (0.5, 0)), image([0.05, 0.1, 0.3, 0.45], "rounded", True, border_scale=1.4)], [
        node("Text", [stretch(), label("HOLD", 84, "#FFFFFF", shadow=TEXT_SHADOW)]),
    ], active=False)
    prompts = {"type": "FlightPrompts", "m_label": "Prompt/Text", "m_panel": "Prompt",
               "// m_learnedKey": "set once a stage is flown through: HOLD and RELEASE are said no more",
               "m_learnedKey": "flightLearned",
               "// m_ringAhead": "HOLD when a ring this near in front sits over 1.5 above the hero; RELEASE while it climbs steeper than 1.2 up per 1 forward, or flies 1.5 over that ring",
               "m_ringAhead": 28, "m_ringAbove": 1.5, "m_steepSlope": 1.2,
               "// m_floatShow": "under the parachute RELEASE TO FLOAT shows while held, and for its first 2 s",
               "m_floatShow": 2, "m_color": "#FFFFFF", "m_warnColor": "#FF5A5A"}
    root = node("HUD", [stretch(), game_ui, prompts], [top, score, plus_one, prompt])
    prefab("hud.json", root, "The in-game HUD: the level circles around the stage bar, and the rings (or, on a level's last stage, the crystals) of the run; a ring taken pops +1, and a run of rings without a miss shows under the count; prompts say what to do when it matters.")


# ---------------------------------------------------------------- main menu

def main_menu():
    # Upright the title stands under the HUD; sideways at the top left, off the
    # flight. Between the stages of a level it gives way to where the run is.
    title = node("Title", [rect((800, 420), (0, -640), (0.5, 1)),
                           {"type": "WideLayout", "m_anchor": [0, 1], "m_position": [440, -450], "m_keepSafe": True}], [
        node("Name", [rect((800, 200), (0, 60)), label("UPDRAFT", 150, "#FFFFFF", shadow=[0.08, 0.16, 0.45, 0.45])]),
        node("Level", [rect((460, 96), (0, -92))], [
            node("Pill", [stretch(), image([0.05, 0.1, 0.3, 0.32], "rounded", True, border_scale=1.05)]),
            node("Text", [stretch(), label("LEVEL 1", 54, "#FFFFFF")]),
        ]),
    ])
    hint = node("HowToPlay", [rect((820, 300), (0, 260), (0.5, 0)),
                              {"type": "WideLayout", "m_anchor": [1, 0], "m_position": [-450, 190], "m_keepSafe": True},
                              {"type": "HowToPlay", "m_hand": "HowToPlay/Hand", "m_ripple": "HowToPlay/Hand/Ripple",
                               "m_hold": "HowToPlay/Hold/Text", "m_release": "HowToPlay/Release/Text",
                               "m_activeColor": "#FFFFFF", "m_idleColor": [1, 1, 1, 0.42],
                               "m_holdTime": 1.1, "m_releaseTime": 1.1}], [
        node("Pill", [stretch(), image([0.05, 0.1, 0.3, 0.42], "rounded", True, border_scale=1.4)]),
        icon("Hand", "hand", 180, (-290, -8), children=[
            icon("Ripple", "circle_outline", 140, (-15, 66), [1, 1, 1, 0.8]),
        ]),
        node("Hold", [rect((600, 110), (90, 58))], [
            icon("Arrow", "arrow_up", 64, (-240, 0)),
            node("Text", [rect((500, 110), (50, 0)), label("HOLD to climb", 48, "#FFFFFF", "Left")]),
        ]),
        node("Release", [rect((600, 110), (90, -58))], [
            icon("Arrow", "arrow_glide", 64, (-240, 0)),
            node("Text", [rect((500, 110), (50, 0)), label("RELEASE to glide", 48, "#FFFFFF", "Left")]),
        ]),
    ])
    # The gear at the top right, under the HUD; the switches open in a row,
    # each named under it: under the title upright, under the gear sideways.
    gear_at, wide_gear_at = (-100, -345), (-100, -115)
    settings_btn = round_button("Settings", "gear", "white", FINGER, gear_at, call(".", "WndMainMenu", "onClickSettings"),
                                anchor=(1, 1))
    settings_btn["components"].append({"type": "WideLayout", "m_anchor": [1, 1], "m_position": list(wide_gear_at), "m_keepSafe": True})

    def caption(text):
        return text_node("Caption", text, 28, (190, 44), (0, -FINGER / 2 - 30), "#FFFFFF", shadow=TEXT_SHADOW)

    def switch(name, sprite, text, x, method):
        return round_button(name, sprite, "white", FINGER, (x, 22), control="Toggle",
                            extra=[icon("Muted", "slash", 110, (0, 0), "#F0475B"), caption(text)],
                            extra_fields={"m_isOn": False, "m_mark": "Settings/Panel/" + name + "/Muted",
                                          "m_onValueChanged": call(".", "WndMainMenu", method)})
    sfx = switch("Sound", "sound", "SOUND", 300, "onClickMute")
    vib = switch("Vibration", "vibro", "VIBRATION", 100, "onClickVibro")
    ghost = switch("Ghost", "ghost", "GHOST", -100, "onClickGhost")  # the best run flown beside the hero
    rate = round_button("RateUs", "star", "orange", FINGER, (-300, 22), call(".", "WndMainMenu", "onClickRateUS"),
                        extra=[caption("RATE US")])
    row = (820, 270)
    panel = node("Panel", [rect(row, (0, -1025), (0.5, 1)), {"type": "PopIn", "m_from": 0.7},
                           {"type": "WideLayout", "m_anchor": [1, 1], "m_position": [-20 - row[0] / 2, wide_gear_at[1] - 340], "m_keepSafe": True}], [
        node("Back", [stretch(), image([0.05, 0.1, 0.3, 0.45], "rounded", True, border_scale=1.6)]),
        sfx, vib, ghost, rate,
    ], active=False)
    settings = node("Settings", [stretch()], [panel, settings_btn])
    menu = {"type": "WndMainMenu", "m_settings": "Settings/Panel", "m_btnDubl": "HowToPlay",
            "m_sfxMute": "Settings/Panel/Sound", "m_vibroMute": "Settings/Panel/Vibration", "m_ghostOff": "Settings/Panel/Ghost",
            "m_txtLevel": "Title/Level/Text", "m_title": "Title/Name"}
    bottom_shade = node("Shade", [rect((0, 0), (0, 0), (0, 0), (1, 0.4), (0.5, 0)),
                                  image("#FFFFFF", gradient=([0.05, 0.1, 0.3, 0.0], [0.05, 0.1, 0.3, 0.45]))])
    # Beside the gear.
    purse = wallet((gear_at[0] - 240, gear_at[1] - 20), (wide_gear_at[0] - 240, wide_gear_at[1]))
    root = node("MainMenu", [stretch(), menu], [bottom_shade, title, hint, settings, purse], active=False)
    prefab("main_menu.json", root, "The main menu over a fresh run: the title and level (or, over a level's next stage, the stage), how to play, and the settings (sound, vibration, the best run's ghost, rate us).")


# ---------------------------------------------------------------- game over

def game_over():
    content = [
        text_node("Stage", "STAGE 1 / 3", 58, (700, 70), (0, 318), INK),
        # What happened, over the continue's countdown.
        text_node("Cause", "", 56, (760, 60), (0, 248), "#F0475B"),
        node("Scores", [rect((700, 100), (0, 170))], [
            text_node("ScoreLabel", "SCORE", 40, (300, 60), (-170, 24), MUTED),
            text_node("Score", "0", 56, (300, 70), (-170, -30), INK),
            text_node("BestLabel", "BEST", 40, (300, 60), (170, 24), MUTED),
            text_node("Best", "0", 56, (300, 70), (170, -30), INK),
        ], active=False),
        button("Continue", "CONTINUE", "video", (640, 170), (0, -40), call(UI, "UIProc", "onClickContinue"), "video",
               text_size=70, active=False, extra=[timer_badge((0, 172)), timer_bar((0, -128), 520)]),
        # Its text says which stage it plays again (WndGameOver).
        button("Restart", "RETRY STAGE 1", "orange", (700, 170), (0, -40), call(UI, "UIProc", "onClickRestart"), "restart",
               text_size=58),
        link("NoThanks", "BACK TO STAGE 1", pos=(0, -340), on_click=call(".", "WndGameOver", "onClickContinueCancel"), active=False),
    ]
    wnd = {"type": "WndGameOver", "m_restart": "Panel/Card/Restart", "m_continue": "Panel/Card/Continue",
           "m_noThanks": "Panel/Card/NoThanks", "m_txtTimer": "Panel/Card/Continue/Timer/Seconds",
           "// m_txtScores": "the score row stays hidden: nothing in the game raises the run's score",
           "m_txtScores": "Panel/Card/Scores/Score", "m_txtBest": "Panel/Card/Scores/Best",
           "m_timerBar": "Panel/Card/Continue/TimeBar/Fill", "m_txtStage": "Panel/Card/Stage",
           "m_txtCause": "Panel/Card/Cause",
           "// m_causeGround": "what the card says happened: what the hero flew into, or how it came down",
           "m_causeGround": "Hit the ground", "m_causeArch": "Hit an arch", "m_causeSlab": "Hit a slab",
           "m_causePlatform": "Hit the platform", "m_causeTooFast": "Landed too fast",
           "m_causeLeftStage": "Flew off the stage", "m_causeNeverLanded": "Never landed"}
    root = window("GameOver", wnd, card((880, 960), "CRASHED!", "red", content))
    prefab("game_over.json", root, "The game-over window: where the crash happened and what it was, a continue by video for six seconds from the second stage on, restart, no thanks.")


# ---------------------------------------------------------------- ring counter

def ring_counter():
    count = node("Count", [rect((760, 200), (0, 190))], [
        icon("Ring", "ring_icon", 170, (-250, 0)),
        text_node("Score", "0", 140, (210, 180), (-40, 0), INK, "Right"),
        text_node("Slash", "/", 110, (80, 180), (110, 0), MUTED),
        text_node("Amount", "0", 110, (200, 180), (260, 0), MUTED, "Left"),
    ])
    caption = text_node("Caption", "RINGS", 46, (600, 70), (0, 60), MUTED)
    next_panel = node("NextPanel", [rect((700, 260), (0, -150))], [
        button("Next", "NEXT STAGE", "green", (640, 170), (0, -20), call(UI, "UIProc", "onClickNextSubLevel"), "next",
               text_size=68),
    ], active=False)
    cont = button("Continue", "CONTINUE", "video", (640, 170), (0, -40), call(UI, "UIProc", "onClickCountieSubLevel"),
                  "video", text_size=56, extra=[timer_badge((0, 0), "video"), timer_bar((0, -118), 520)])
    # The timer sits inside the button's right end, the text beside it.
    cont["children"][-2]["components"][0]["m_anchoredPosition"] = [235, 0]
    cont["children"][-2]["components"][0]["m_sizeDelta"] = [130, 130]
    for child in cont["children"]:
        if child["name"] == "Text":
            child["components"][0]["m_anchoredPosition"] = [-10, 2]
            child["components"][0]["m_sizeDelta"] = [340, 170]
    continue_panel = node("ContinuePanel", [rect((700, 300), (0, -150))], [
        text_node("Short", "NOT ENOUGH RINGS", 50, (700, 80), (0, 100), "#F0475B"),
        cont,
    ], active=False)
    no_thanks = link("NoThanks", "RETRY THIS STAGE", size=(480, FINGER), pos=(-180, -360), text_size=42, on_click=call(UI, "UIProc", "onClickResetSubLevel"), active=False)
    wnd = {"type": "wndRingCounter", "m_NextPanel": "Panel/Card/NextPanel", "m_ContinuePanel": "Panel/Card/ContinuePanel",
           "m_noThanks": "Panel/Card/NoThanks", "m_continue": "Panel/Card/ContinuePanel/Continue",
           "m_ringScoreText": "Panel/Card/Count/Score", "m_ringAmountText": "Panel/Card/Count/Amount",
           "m_txtTimer": "Panel/Card/ContinuePanel/Continue/Timer/Seconds",
           "m_timerBar": "Panel/Card/ContinuePanel/Continue/TimeBar/Fill", "m_txtTitle": "Panel/Card/Banner/Text"}
    # Watch shares the foot's row with no thanks; what is above moves up a little to make room.
    for n in (count, caption, next_panel, continue_panel):
        n["components"][0]["m_anchoredPosition"][1] += 20
    root = window("RingCounter", wnd, card((880, 900), "STAGE CLEAR!", "green",
                                          [count, caption, next_panel, continue_panel, no_thanks, watch_button((260, -360), (340, FINGER), 40)],
                                          banner_text_size=68))
    prefab("ring_counter.json", root, "The ring-counter window after a stage: the rings passed count up; enough go on to the next stage, too few offer a continue by video or another try.")


# ---------------------------------------------------------------- win

WIN_WIDE = (1500, 700)  # the win window's card held sideways: two columns under the banner
WIN_FOOT = 200  # upright, the win card's foot under the skin offer, where Watch is
WIN_TALL = (880, 1040 + WIN_FOOT)

def game_win():
    rays = node("Rays", [rect((1500, 1500), (0, 330)), image([1, 0.93, 0.6, 0.55], "rays"), {"type": "Spin", "m_period": 14}])
    prize = node("Prize", [rect((300, 300), (0, 250)), wide((-380, -20))], [
        icon("Glow", "glow", 360, (0, 0), [1, 1, 1, 0.9]),
        icon("Crystal", "crystal", 220, (0, 0)),
    ])
    amount = node("Amount", [rect((520, 120), (0, 60))], [
        icon("Crystal", "crystal", 90, (-110, 0)),
        text_node("Gems", "0", 100, (260, 120), (70, 0), INK, "Left"),
    ])
    x2 = button("X2", None, "video", (660, 180), (0, -130), call(UI, "UIProc", "onClickNext", 2), "video", extra=[
        text_node("Times", "x2", 84, (170, 150), (-80, 2), "#FFFFFF", shadow=TEXT_SHADOW),
        icon("Crystal", "crystal", 84, (60, 0)),
        text_node("Gems", "0", 76, (200, 150), (212, 2), "#FFFFFF", "Left", TEXT_SHADOW),
    ])
    multiply = node("MultiplyPanel", [rect((720, 520), (0, -90)), wide((380, 50))], [
        amount, x2,
        link("NoThanks", "NO THANKS", pos=(0, -330), on_click=call(UI, "UIProc", "onClickNext", 1)),
    ], active=False)
    # Shown when the finish was not the level's last stage; the win window opens only after one, so normally never.
    next_panel = node("NextLevelPanel", [rect((700, 260), (0, -200)), wide((380, -60))], [
        button("Next", "NEXT", "green", (640, 170), (0, 0), call(UI, "UIProc", "onClickNextSubLevel"), "next", text_size=70),
    ], active=False)
    # Under the card upright; sideways over its top right corner, beside the banner.
    social = node("Social", [rect((520, FINGER), (0, -WIN_TALL[1] / 2 - 90)), wide((650, 440))], [
        button("Follow", "FOLLOW US", "red", (520, FINGER), (0, 0), call(".", "wndGameWin", "onClickInstagram"), "social",
               text_size=54),
    ], active=False)
    # The skin offer takes the crystals while a skin is locked; it is its own prefab.
    skins = {"prefab": "prefabs/ui/skin_unlock_panel.json"}
    content = [prize, multiply, next_panel, skins]
    wnd = {"type": "wndGameWin", "m_MultiplyPanel": "Panel/Card/MultiplyPanel", "m_NextLevelPanel": "Panel/Card/NextLevelPanel",
           "m_btnX2": "Panel/Card/MultiplyPanel/X2", "m_btnNoThanks": "Panel/Card/MultiplyPanel/NoThanks",
           "m_txtComplete": "Panel/Card/Banner/Text", "m_gemsSroce": "Panel/Card/MultiplyPanel/Amount/Gems",
           "m_gemsSrocex2": "Panel/Card/MultiplyPanel/X2/Gems", "m_instagram": "Panel/Social",
           "m_skinUnlockPanel": "Panel/Card/SkinUnlockPanel",
           "// m_instagramPage": "the maker's page, until the remote setting url_instargam says otherwise",
           "m_instagramPage": "https://www.instagram.com/updraft.game/"}
    # Watch has the card's foot upright, under the skin offer's cover; what is above it moves up to make room.
    # Sideways it stands over the card's top left corner, beside the banner, as the social button does right.
    for n in (prize, multiply, next_panel):
        n["components"][0]["m_anchoredPosition"][1] += WIN_FOOT / 2
    watch_at = sideways(watch_button((0, -WIN_TALL[1] / 2 + 95)), (-580, 410))
    panel = card(WIN_TALL, "LEVEL 1\nCOMPLETED!", "orange", content + [watch_at], banner_size=(760, 250), banner_text_size=64,
                 wide_size=WIN_WIDE)
    panel["children"].append(social)
    root = window("GameWin", wnd, panel, extra_before=[rays])
    # The crystals won before this level: under the card, sideways in the corner beside it.
    root["children"].append(wallet((0, 110), (170, 80), anchor=(0.5, 0), wide_anchor=(0, 0)))
    prefab("game_win.json", root, "The win window after a level: the level completed and its crystals, paid into the next skin while one is locked, else plain or doubled by video, and once, from level 5 on, the maker's social page.")
    # Leaving the skin offer takes the plain amount, as no thanks does.
    for way_out in ("NoThanks", "TapToNext"):
        OVERRIDES["game_win.json"]["Panel/Card/SkinUnlockPanel/" + way_out] = {
            "Button": {"m_onClick": dict(call(UI, "UIProc", "onClickNext", 1), target=".")}}


# ---------------------------------------------------------------- skin unlock panel

def skin_unlock_panel():
    """The win window's skin offer; it fills the window's card under the banner."""
    here = "."
    # The part still to pay shows as a pale ghost of the skin on its dusk stage.
    closed = node("Closed", [stretch(), dict(image([1, 1, 1, 0.32], None), m_sprite="sprites/skins/frost.png")])
    fill = node("Fill", [stretch(), dict(image("#FFFFFF", None), m_sprite="sprites/skins/frost.png", m_fillAmount=0)])
    confetti = node("Confetti", [rect((10, 10)), {
        "type": "ConfettiUI", "m_pieceTemplate": "@prefabs/ui/confetti_piece.json", "m_count": 60,
        "m_colors": ["#FF5A5F", "#FFD23F", "#3DDC84", "#2EC4F1", "#B388FF", "#FFFFFF"],
        "m_sprites": [SPRITES + s + ".png" for s in ("confetti_ribbon", "confetti_triangle", "circle", "star", "rounded")],
        "m_pieceSize": [22, 30], "m_spread": [620, 560], "m_fall": 760}],
        active=False)
    left = -380  # the column of the picture, held sideways
    stage = sideways(node("Stage", [rect((470, 420), (0, 80)), image("#FFFFFF", "skin_backdrop")]), (left, -40), (380, 340))
    picture = sideways(node("Picture", [rect((400, 400), (0, 80))], [closed, fill, confetti]), (left, -40), (320, 320))
    tag = node("PriceTag", [rect((270, 84), (0, -150)), wide((left, -225)), image(INK, "rounded", True, border_scale=0.9)], [
        icon("Gem", "crystal", 62, (-78, 0)),
        text_node("Cost", "150", 58, (170, 84), (40, 2), "#FFFFFF", shadow=TEXT_SHADOW),
    ])
    # Under the picture, in the price tag's place.
    unlocked = sideways(text_node("Unlocked", "UNLOCKED!", 70, (640, 90), (0, -180), "#FF9319", shadow=[0.55, 0.25, 0.0, 0.45],
                                  active=False), (380, 130))

    def amount(times):
        return [text_node("Label", times, 70, (220, 150), (-130, 2), "#FFFFFF", shadow=TEXT_SHADOW),
                icon("Gem", "crystal", 80, (30, 0)),
                text_node("Amount", "0", 70, (220, 150), (190, 2), "#FFFFFF", "Left", TEXT_SHADOW)]

    size, at, wide_at = (620, 170), (0, -320), (380, -20)
    buttons = [
        button("GetSkin", None, "green", size, at, call(here, "SkinUnlockPanel", "onGetSkin"), extra=amount("GET")),
        button("GetSkinX2", None, "video", size, at, call(here, "SkinUnlockPanel", "onGetSkinX2"), "video", extra=amount("x2"), active=False),
        button("UnlockSkinX2", "UNLOCK", "video", size, at, call(here, "SkinUnlockPanel", "onSkinUnlockRewarded"), "video",
               text_size=70, active=False),
        # Never shown by the panel; kept for the scene's sake.
        button("UnlockSkin", "UNLOCK", "green", size, at, call(here, "SkinUnlockPanel", "UnlockSkin"), text_size=70, active=False),
        # Bound where the window is placed: it takes the plain crystals, as no thanks does.
        button("TapToNext", "CONTINUE", "green", size, at, None, "next", text_size=70, active=False),
        link("NoThanks", "NO THANKS", pos=(0, -460), active=False),
    ]
    for b in buttons[:-1]:
        sideways(b, wide_at)
    sideways(buttons[-1], (380, -170))
    coins = node("Coins", [rect((10, 10), at), wide(wide_at), {"type": "CoinsUI", "m_coinTemplate": "@prefabs/coin.json", "m_startPoint": "Coins/Start"}],
                 [node("Start", [rect((10, 10))])])
    panel = {"type": "SkinUnlockPanel", "m_skinUiClosed": "Picture/Closed", "m_SkinUi": "Picture/Fill", "m_Cost": "PriceTag/Cost",
             "m_gemCount": "GetSkin/Amount", "m_gemCountX2": "GetSkinX2/Amount", "m_coinsUI": "Coins",
             "m_btnGetSkin": "GetSkin", "m_btnGetSkinX2": "GetSkinX2", "m_btnNoThanks": "NoThanks",
             "m_btnUnlockSkin": "UnlockSkin", "m_btnUnlockSkinX2": "UnlockSkinX2", "m_UnlockText": "Unlocked",
             "m_btnTapToNext": "TapToNext", "m_Confetti": "Picture/Confetti"}
    # Covers the window's own crystal prize, from the banner down.
    cover = sideways(node("Cover", [rect((880, 888), (0, -76)), image(CARD, "rounded", True, border_scale=1.2)]),
                     (0, -60), (WIN_WIDE[0], WIN_WIDE[1] - 120))
    title = sideways(text_node("Title", "NEW SKIN", 50, (700, 64), (0, 325), MUTED), (left, 166))
    root = node("SkinUnlockPanel", [rect((880, 1040), (0, WIN_FOOT / 2)), wide((0, 0), WIN_WIDE), panel], [cover, title, stage, picture, tag, unlocked] + buttons + [coins], active=False)
    prefab("skin_unlock_panel.json", root, "The win window's skin offer (SkinUnlockPanel): the next skin's picture filling up with the crystals paid into it, the price still to pay, and the buttons of each step. It lies over the window's card, under its banner.")


# ---------------------------------------------------------------- rate us

def rate_us():
    stars = []
    for i in range(5):
        stars.append(node(f"Star{i + 1}", [rect((FINGER, FINGER), (-320 + 160 * i, 0)), image([1, 1, 1, 0.36], "star_gold", raycast=True),
                                           {"type": "Button", "m_onClick": call(".", "WndRateUS", "onClickRate", i + 1)}]))
    content = [
        text_node("Title", "ENJOYING\nUPDRAFT?", 70, (560, 190), (0, 180), INK),
        text_node("Ask", "Tap a star to rate the game", 42, (760, 70), (0, 50), MUTED),
        node("Stars", [rect((800, FINGER), (0, -70))], stars),
        button("Rate", "RATE", "orange", (520, 160), (0, -250), call(".", "WndRateUS", "onClickRateUS"), "star",
               text_size=70, interactable=False),
        round_button("Close", "close", "white", FINGER, (-80, -80), call(".", "WndRateUS", "onClickClose"), anchor=(1, 1)),
    ]
    wnd = {"type": "WndRateUS", "m_stars": "Panel/Card/Stars", "m_btnRateUs": "Panel/Card/Rate"}
    root = window("RateUS", wnd, card((880, 820), None, "orange", content))
    prefab("rate_us.json", root, "The five-star rating prompt.")


# ---------------------------------------------------------------- message

def message():
    content = [
        text_node("Text", "", 48, (740, 260), (0, 70), INK),
        button("OK", "OK", "green", (400, 150), (0, -150), call(".", "wndMessage", "onClickOK"), text_size=70),
    ]
    root = window("Message", {"type": "wndMessage", "m_text": "Panel/Card/Text"}, card((820, 560), None, "green", content))
    prefab("message.json", root, "A one-line message box.")


# ---------------------------------------------------------------- pause

def pause():
    _, green, _, _ = STYLES["green"]
    content = [
        icon("Play", "play", 220, (0, 10), green),
        text_node("Tap", "TAP TO RESUME", 52, (700, 80), (0, -170), MUTED),
    ]
    # The dimmed screen is the button: a tap anywhere resumes.
    tap = node("Dim", [stretch(), image(DIM, raycast=True), {"type": "Button", "m_onClick": call(".", "WndPause", "onClickResume")}])
    root = window("Pause", {"type": "WndPause"}, card((720, 560), "PAUSED", "green", content), dim=False, extra_before=[tap])
    prefab("pause.json", root, "The pause over a run the application left in mid-flight; a tap resumes.")


# ---------------------------------------------------------------- watch

def watch_button(pos, size=(340, FINGER), text_size=46):
    """At an end-of-run window's card's foot: the run just flown, played again."""
    return button("Watch", "WATCH", "blue", size, pos, call(UI, "UIProc", "onClickWatch"), "play", text_size=text_size)


def watch():
    # The whole screen skips: a tap anywhere, the speed button aside.
    skip = node("Skip", [stretch(), image([0, 0, 0, 0], raycast=True), {"type": "Button", "m_onClick": call(".", "WndWatch", "onClickSkip")}])
    # Bottom up, in the safe area: the hint, the speed, what this is.
    badge = node("Badge", [rect((420, 100), (0, 420), (0.5, 0))], [
        node("Pill", [stretch(), image([0.05, 0.1, 0.3, 0.45], "rounded", True, border_scale=1.1)]),
        icon("Icon", "play", 56, (-150, 0)),
        node("Text", [rect((300, 100), (30, 2)), label("WATCHING", 48, "#FFFFFF")]),
    ])
    speed = button("Speed", "1x", "white", (220, FINGER), (0, 240), call(".", "WndWatch", "onClickSpeed"), text_size=60,
                   anchor=(0.5, 0))
    hint = node("Hint", [rect((700, 70), (0, 100), (0.5, 0)), label("TAP TO SKIP", 40, [1, 1, 1, 0.8])])
    wnd = {"type": "WndWatch", "m_speedText": "Bottom/Speed/Text"}
    bottom = node("Bottom", [stretch(), {"type": "InSafeArea"}], [badge, hint, speed])
    root = node("Watch", [stretch(), wnd], [skip, bottom], active=False)
    prefab("watch.json", root, "Over a run watched again: what it is, its speed (1x or 2x), and a tap anywhere (or Back) to skip it.")


def save_notice():
    # Under the HUD's ring count, clear of the gear and of the hints at the foot; it takes no touches.
    panel = node("Panel", [rect((740, 104), (0, -440), (0.5, 1)), {"type": "InSafeArea"}], [
        node("Back", [stretch(), image(STYLES["dark"][1], "rounded", True, border_scale=1.0)]),
        text_node("Text", "THE GAME IS OPEN TWICE: NOT SAVING\nIT SAVES ONCE THE OTHER ONE CLOSES", 30, (720, 96),
                  color="#FFFFFF"),
    ], active=False)
    root = node("SaveNotice", [stretch(), {"type": "SaveNotice", "m_panel": "Panel"}], [panel])
    prefab("save_notice.json", root, "The notice shown while another copy of the game holds the data folder and this one cannot save.")


# ---------------------------------------------------------------- developer menu

def dev_menu():
    # Under the HUD on the left, as the gear is on the right.
    toggle = node("Toggle", [rect((FINGER, FINGER), (100, -345), (0, 1)), {"type": "InSafeArea"},
                             {"type": "Button", "m_onClick": call("Panel", "DevMenu", "OnClickDevMenu")}], [
        node("Back", [stretch(), image(STYLES["dark"][1], "rounded", True, border_scale=1.0)]),
        node("Text", [stretch(), label("DEV", 44, "#FFFFFF")]),
    ], active=False)
    buttons = [
        button("NextLevel", "NEXT LEVEL", "blue", (560, 130), (0, 640), call("Panel", "DevMenu", "OnClickNextLevel"), "next", text_size=52),
        button("PrevLevel", "PREV LEVEL", "blue", (560, 130), (0, 480), call("Panel", "DevMenu", "OnClickPrevLevel"), text_size=52),
        button("ClearSave", "CLEAR SAVE", "red", (560, 130), (0, 320), call("Panel", "DevMenu", "OnClickClearSave"), "close", text_size=52),
        button("SaveReplay", "SAVE REPLAY", "blue", (560, 130), (0, 160), call("Panel", "DevMenu", "OnClickSaveReplay"), "play",
               text_size=52),
    ]
    log = node("Log", [rect((600, 820), (0, -330)), label("", 22, "#D8E2FF", "Left")], active=False)
    panel = node("Panel", [rect((660, 1560)), {"type": "FitToScreen", "m_margin": 30}, {"type": "DevMenu"}], [
        node("Back", [stretch(), image([0.03, 0.05, 0.14, 0.86], "rounded", True, border_scale=1.0)]),
    ] + buttons + [log], active=False)
    root = node("Dev", [stretch()], [panel, toggle])
    prefab("dev_menu.json", root, "The developer menu (a development build only): one level forward or back, clear the save, write the last run's replay, and the debug log; the toggle opens and closes it.")


# ---------------------------------------------------------------- the UI

# The UI's parts, listed once, in the order they are drawn (the last on top):
# the node, the prefab, what writes it, the UI controller's field for it, and
# whether it is a window (UIProc.m_windows: every window hears the
# application's moments). Everything below reads this table.
PARTS = [
    ("HUD", "hud.json", hud, "m_gameUI", False),
    ("MainMenu", "main_menu.json", main_menu, "m_mainMenu", True),
    ("RingCounter", "ring_counter.json", ring_counter, "m_wndRingCounter", True),
    ("GameOver", "game_over.json", game_over, "m_wndGameOver", True),
    ("GameWin", "game_win.json", game_win, "m_wndGameWin", True),
    ("RateUS", "rate_us.json", rate_us, "m_wndRateUS", True),
    ("Watch", "watch.json", watch, "m_wndWatch", True),
    ("Message", "message.json", message, "m_msg", True),
    ("Pause", "pause.json", pause, None, True),
    ("SaveNotice", "save_notice.json", save_notice, None, False),
    ("Dev", "dev_menu.json", dev_menu, None, False),
]
# Prefabs that the parts above place inside themselves.
PIECES = [skin_unlock_panel]


def ui():
    proc = {"type": "UIProc", "m_txtDebug": "Dev/Panel/Log", "m_game": None}
    for name, _, _, field, _ in PARTS:
        if field:
            proc[field] = name
    proc.update({"m_devMenu": "Dev/Panel", "m_devMenuToggle": "Dev/Toggle",
                 "m_windows": [name for name, _, _, _, is_window in PARTS if is_window],
                 "m_noVideoText": "NO VIDEO RIGHT NOW\nTRY AGAIN IN A MOMENT"})
    canvas = {"type": "Canvas", "m_renderMode": "ScreenSpaceCamera", "m_referenceResolution": [1080, 1920],
              "m_matchWidthOrHeight": 0.5,
              "// m_planeDistance": "just past the camera's near plane, so the stage never covers the windows",
              "m_planeDistance": 1.0}

    children = []
    for _, f, _, _, _ in PARTS:
        child = {"prefab": "prefabs/ui/" + f}
        if OVERRIDES.get(f):
            child["override"] = OVERRIDES[f]
        children.append(child)
    root = {"name": "UI", "layer": "UI", "components": [canvas, proc], "children": children}
    prefab("ui.json", root, "The UI: its canvas and controller, the HUD and every window, drawn in this order. The windows' buttons that the controller carries out are bound here.")


if __name__ == "__main__":
    # With --out DIR the prefabs go under DIR (the same paths), to compare.
    if "--out" in sys.argv:
        OUT = os.path.join(sys.argv[sys.argv.index("--out") + 1], "prefabs", "ui")
    for write in PIECES:
        write()
    for _, _, write, _, _ in PARTS:
        write()
    ui()
