#!/usr/bin/env python3
"""Generates the sample game samples/runner/ from code: data files in the editor's format, the
splash, the icon, the atlas of sprite frames, the bitmap font and the sounds.

usage: tools/make_sample.py TOOLS_DIR [OUT_DIR]
TOOLS_DIR holds the built qndraw, qnpack and qnfont. Running it twice gives identical files.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import wave

from xml.sax.saxutils import escape


TOOLS = sys.argv[1] if len(sys.argv) > 1 else "build/tools"
OUT = sys.argv[2] if len(sys.argv) > 2 else "samples/runner"


# Step 1: small helpers that write property-list pieces the way the editor does.
def kv(key, value):
    return "<key>%s</key><string>%s</string>" % (escape(key), escape(str(value)))


def attr(name, body):
    return "<key>%s</key><dict>%s</dict>" % (escape(name), body)


def data_file(elements):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n<key>ROOT</key>\n'
            "<array>\n" + "\n".join(elements) + "\n</array>\n</dict>\n</plist>\n")


class Project:
    """Collects models by class; ids are handed out in creation order, so output is stable."""

    def __init__(self):
        self.next_id = 10
        self.attributes = {}   # class -> list of <dict> texts
        self.connections = {}  # class -> list of <dict> texts

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def add(self, cls, body, links=None):
        ident = self.new_id()
        self.attributes.setdefault(cls, []).append(
            "<dict>" + kv("className", cls) + kv("id", ident) + body + "</dict>")
        if links is not None:
            self.connections.setdefault(cls, []).append("<dict>" + kv("id", ident) + links + "</dict>")
        return ident

    # Step 2: a screen model lists its widgets as children and its stage lengths (frames of 1/30 s).
    # A screen with "Music" starts that track (looping) when it opens.
    def screen(self, key, children=(), cls="QNModelScreen", idle=40, extra="", music=None):
        ids = "".join("<string>%d</string>" % c for c in children)
        body = (attr("Name", kv("value", key)) + kv("key", key) + kv("openFrames", 0) +
                kv("idleFrames", idle) + kv("closeFrames", 0) + extra)
        links = "<key>children</key><array>" + ids + "</array>"
        if music is not None:
            links += attr("Music", kv("value", music))
        return self.add(cls, body, links)

    # Step 3: a button model: its Name is its output in the navigation graph, "Action" what a tap does.
    # A button with a "Click Sound" plays it when pressed; a sound-control button shows "Image
    # Selected" while what it controls is muted.
    def button(self, name, action, x, y, sprite=None, key=None, scale=1, back_to=None, cls="QNModelObjectButton",
               click=None, selected=None):
        body = (attr("Name", kv("value", name)) + attr("Action", kv("selectedStringValue", action)) +
                attr("Position", kv("value", "{%g,%g}" % (x, y))) +
                attr("Scale", kv("value", "{%g,%g}" % (scale, scale))))
        if back_to is not None:
            body += attr("Back To", kv("selectedStringValue", back_to))
        if key is not None:
            body += attr("Keyboard Key", kv("value", key))
        # Pictures are references: they are read with the connections, once every model exists.
        links = attr("Image", kv("value", sprite)) if sprite is not None else ""
        if selected is not None:
            links += attr("Image Selected", kv("value", selected))
        if click is not None:
            links += attr("Click Sound", kv("value", click))
        return self.add(cls, body, links)

    # Step 4: an image widget showing a sprite container (a frame animation here).
    def image(self, name, x, y, sprite, scale=1, depth=0):
        body = (attr("Name", kv("value", name)) + attr("Position", kv("value", "{%g,%g}" % (x, y))) +
                attr("Scale", kv("value", "{%g,%g}" % (scale, scale))) + kv("zDepth", depth))
        return self.add("QNModelObjectImage", body, attr("Image", kv("value", sprite)))

    # Step 4a: a label showing one of the running world's scores in the bitmap font `font`.
    def score_label(self, name, score, x, y, font):
        body = (attr("Name", kv("value", name)) + attr("Action", kv("selectedStringValue", "kScoreVector")) +
                attr("Font", kv("selectedStringValue", font)) +
                attr("World", kv("selectedStringValue", "kCurrentWorld")) +
                attr("Score Type", kv("selectedStringValue", score)) +
                attr("Amount", kv("selectedStringValue", "kScoreCurrent")) +
                attr("Position", kv("value", "{%g,%g}" % (x, y))))
        return self.add("QNModelObjectLabel", body)

    # Step 4b: the loading bar of the start screen (it plays the project's loading percentage).
    def loading_bar(self, x, y):
        body = attr("Name", kv("value", "Loading Bar")) + attr("Position", kv("value", "{%g,%g}" % (x, y)))
        return self.add("QNModelObjectLoadingBar", body)

    # Step 4c: what a world is made of. A collision shape lives inside its attribute: points in
    # scene units around the asset's origin, y growing downwards.
    @staticmethod
    def box(w, h, one_way=None):
        pts = [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
        # A one-way vector, in physics axes (y up), is the side the shape collides from: (0,1) lets
        # objects pass up through it from below and land on it from above.
        extra = kv("oneWayCollisionVector", "{%g,%g}" % one_way) if one_way else ""
        return (kv("shapeType", 1) + kv("className", "QNModelPolygon") + "<key>points</key><array>" +
                "".join("<string>{%g,%g}</string>" % pt for pt in pts) + "</array>" + extra)

    @staticmethod
    def circle(r):
        return (kv("shapeType", 2) + kv("className", "QNModelCircle") +
                "<key>points</key><array><string>{0,0}</string><string>{%g,0}</string></array>" % r)

    # A composite animation showing one picture: the look of an asset.
    def look(self, name, picture):
        img = self.image(name, 0, 0, picture)
        return self.add("QNModelAnimation", attr("Name", kv("value", name)) + kv("duration", "1.000000") +
                        kv("animationSpeed", "1.000000") + kv("looped", 1),
                        "<key>children</key><array><string>%d</string></array>" % img)

    def obstacle(self, name, shape, look, death_sound=None):
        links = attr("Idle Animation", kv("value", look))
        if death_sound is not None:
            links += attr("Death Sound", kv("value", death_sound))
        return self.add("QNModelAssetObstacle", attr("Name", kv("value", name)) + attr("Collision Shape", shape),
                        links)

    # A pickup: "Powerup Type" says what touching it does for "Duration" seconds; coins and points
    # are added to the scores and float up from it; "Start Sound" plays when it is collected.
    def powerup(self, name, kind, shape, look, sound, coins=0, points=0, duration=1):
        body = (attr("Name", kv("value", name)) + attr("Collision Shape", shape) +
                attr("Powerup Type", kv("selectedStringValue", kind)) +
                attr("Reward Coins", kv("value", "%f" % coins)) + attr("Reward Points", kv("value", "%f" % points)) +
                attr("Duration", kv("value", "%f" % duration)))
        return self.add("QNModelAssetPowerup", body,
                        attr("Idle Animation", kv("value", look)) + attr("Start Sound", kv("value", sound)))

    def pickup(self, name, asset, x, y):
        return self.add("QNModelObjectAssetPowerup", attr("Name", kv("value", name)) +
                        attr("Position", kv("value", "{%g,%g}" % (x, y))), attr("Asset", kv("value", asset)))

    # A sound model: its file is data/sounds/QNModelSound_ID<id>.wav, written by the caller.
    def sound(self, name):
        return self.add("QNModelSound", attr("Name", kv("value", name)) + kv("fileFormat", "wav"))

    # A placed unit: a platform (static), or a physics object that falls and rolls once woken.
    # "Destroy Type" kDestroyCollision kills a character on touch; a fixed mover moves at "Linear
    # Velocity" (physics units a second) once woken; a spawner among the components makes the unit
    # an invisible emitter of copies of itself.
    def unit(self, name, asset, x, y, kind, movement, sx=1, sy=1, rotation=0, collide=True, depth=0,
             destroy="kDestroyNo", velocity=None, components=()):
        body = (attr("Name", kv("value", name)) + attr("Position", kv("value", "{%g,%g}" % (x, y))) +
                attr("Scale", kv("value", "{%g,%g}" % (sx, sy))) +
                attr("Rotation", kv("value", "%f" % rotation)) +
                attr("Object Type", kv("selectedStringValue", kind)) +
                attr("Movement Type", kv("selectedStringValue", movement)) +
                attr("Collision Type", kv("selectedStringValue",
                                          "kCharacterCollision" if collide else "kNoCollision")) +
                attr("Destroy Type", kv("selectedStringValue", destroy)) + kv("zDepth", depth))
        if velocity is not None:
            body += attr("Linear Velocity", kv("value", "{%g,%g}" % velocity))
        links = attr("Asset", kv("value", asset))
        if components:
            links += "<key>components</key><array>" + "".join("<string>%d</string>" % c for c in components) + "</array>"
        return self.add("QNModelObjectAssetUnit", body, links)

    def section(self, name, world, children, width, init=False):
        body = (attr("Name", kv("value", name)) + kv("initSection", 1 if init else 0) +
                kv("parentScreenId", world) + attr("Width", kv("value", "%f" % width)))
        ids = "".join("<string>%d</string>" % c for c in children)
        return self.add("QNModelLevelSection", body, "<key>children</key><array>" + ids + "</array>")

    # Step 5: navigation nodes point at their screen; outputs link to the "Load" input of a node.
    def node(self, cls, screen_id, name=None):
        self.node_links = getattr(self, "node_links", {})
        ident = self.add(cls, attr("Name", kv("value", name or cls)))
        self.node_links[ident] = (cls, kv("modelId", screen_id))
        return ident

    def link(self, source, output, target):
        cls, body = self.node_links[source]
        body += attr(output, kv("connectedModelId", target) + kv("attributeName", "Load") +
                     kv("isAction", "true"))
        self.node_links[source] = (cls, body)

    def write(self, folder):
        data = os.path.join(folder, "data")
        connections = {cls: list(items) for cls, items in self.connections.items()}
        for ident, (cls, body) in sorted(getattr(self, "node_links", {}).items()):
            connections.setdefault(cls, []).append("<dict>" + kv("id", ident) + body + "</dict>")
        for cls, items in sorted(self.attributes.items()):
            put(os.path.join(data, cls + ".0.attributes.xml"), data_file(items))
        for cls, items in sorted(connections.items()):
            put(os.path.join(data, cls + ".0.connections.xml"), data_file(items))


def put(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def tool(name, *args):
    subprocess.run([os.path.join(TOOLS, name)] + list(args), check=True)


# Step 0: sounds from code. Every sound is mono, 8-bit, 22050 samples a second, and made from
# plain arithmetic (no clock, no system random), so the files come out the same every run.
RATE = 22050


def write_wav(path, samples):
    """Writes samples in [-1, 1] as an 8-bit PCM WAV file."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(RATE)
        out.writeframes(bytes(max(0, min(255, int(round(128 + 100 * v)))) for v in samples))


def tone(hertz, seconds, shape="square", volume=0.6, attack=0.005, release=0.05):
    """One note with a short fade in and out so notes join without clicks."""
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        phase = (hertz * t) % 1.0
        if shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
        elif shape == "triangle":
            v = 4 * abs(phase - 0.5) - 1
        else:
            v = math.sin(2 * math.pi * phase)
        fade = min(1.0, t / attack if attack else 1.0, (seconds - t) / release if release else 1.0)
        out.append(v * volume * max(0.0, fade))
    return out


def sweep(f0, f1, seconds, volume=0.6):
    """A square wave gliding from f0 to f1: the jump's rising blip."""
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase = (phase + f / RATE) % 1.0
        out.append((1.0 if phase < 0.5 else -1.0) * volume * (1 - i / n))
    return out


def noise(seconds, volume=0.8, seed=12345):
    """A decaying burst of noise from a fixed linear congruential sequence: the death sound."""
    n = int(RATE * seconds)
    out, x = [], seed
    for i in range(n):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(((x >> 16) / 16384.0 - 1.0) * volume * (1 - i / n) ** 2)
    return out


def melody(notes, beat, shape):
    """Notes as (frequency or 0 for a rest, beats); the result loops seamlessly at its end."""
    out = []
    for hertz, beats in notes:
        out += tone(hertz, beat * beats, shape, volume=0.35) if hertz else [0.0] * int(RATE * beat * beats)
    return out


C4, D4, E4, F4, G4, A4, B4, C5, D5, E5, G5 = 262, 294, 330, 349, 392, 440, 494, 523, 587, 659, 784


def make_sounds(folder, ids):
    sounds = {
        "jump": sweep(300, 900, 0.14),
        "pickup": tone(E5, 0.07, "sine") + tone(G5, 0.16, "sine"),
        "death": noise(0.5),
        "click": tone(1200, 0.03, "square", volume=0.5, release=0.02),
        # The menu's tune: a calm arpeggio; the world's: a quicker run, both a few seconds long.
        "menu": melody([(C4, 1), (E4, 1), (G4, 1), (C5, 1), (A4, 1), (F4, 1), (G4, 2),
                        (E4, 1), (G4, 1), (C5, 1), (E5, 1), (D5, 1), (B4, 1), (C5, 2)], 0.18, "triangle"),
        "world": melody([(G4, 1), (G4, 1), (C5, 1), (G4, 1), (A4, 1), (G4, 1), (E4, 1), (0, 1),
                         (F4, 1), (F4, 1), (A4, 1), (F4, 1), (G4, 1), (E4, 1), (D4, 1), (0, 1),
                         (C4, 1), (E4, 1), (G4, 1), (C5, 1), (B4, 1), (G4, 1), (D5, 1), (C5, 1)], 0.12, "square"),
    }
    for name, samples in sounds.items():
        write_wav(os.path.join(folder, "data", "sounds", "QNModelSound_ID%d.wav" % ids[name]), samples)


def main():
    # The sample's topic modules use this file's helpers, so they are imported once it is whole.
    import sample_motion
    import sample_shop
    import sample_particles
    import sample_effects
    import sample_special
    import sample_locks

    # Step 6: start from an empty folder so stale files never linger.
    shutil.rmtree(OUT, ignore_errors=True)
    p = Project()

    # Step 7: general settings: a landscape game called "QN Runner", and its keys. A key first
    # presses the buttons bound to it on the screen shown, and only otherwise becomes the action
    # of the first binding that names it. Up jumps (the arrow also reaches the world as "move up",
    # which a runner without vertical speed ignores), so "move up" goes to W; Space presses the
    # HUD's jump button; the runner has no gun, so no key shoots.
    special = 0x01000000
    put(os.path.join(OUT, "data", "QNModelGeneralSettings.0.attributes.xml"), data_file([
        "<dict>" + kv("className", "QNModelGeneralSettings") + kv("id", 1) +
        attr("Name", kv("value", "Settings")) + attr("Application Name", kv("value", "QN Runner")) +
        attr("Move Up Key", kv("value", ord("W"))) + attr("Jump Key", kv("value", special + 0x13)) +
        attr("Shoot Key", kv("value", 0)) +
        kv("orientation", "QNPScreenOrientationLandscape") + "</dict>"]))

    # Step 8: sprites: button faces and four frames of a spinning star, packed into one atlas.
    atlas = p.add("QNModelAtlas", attr("Name", kv("value", "Atlas")))
    sprites = {}
    for name in ["play", "options", "exit", "back", "fullscreen", "windowed",
                 "star0", "star1", "star2", "star3", "backdrop",
                 "pause", "resume", "menu", "ground", "crate", "ball", "runner", "jump",
                 "music", "music off", "sound", "sound off", "coin", "gem", "magnet", "shield", "flag",
                 "enemy", "plank", "ledge", "cannon", "bullet", "locked"] + \
                sample_motion.SPRITES:
        sprites[name] = p.add("QNModelSprite", attr("Name", kv("value", name)))
    # The atlas lists its sprites; its frames are named after them ("QNModelSprite_ID<id>").
    p.connections["QNModelAtlas"] = ["<dict>" + kv("id", atlas) + "<key>sprites</key><array>" +
                                     "".join("<string>%d</string>" % i for i in sprites.values()) +
                                     "</array></dict>"]
    frames = os.path.join(OUT, "build-frames")
    script = []
    colours = {"play": "#4c4", "options": "#48c", "exit": "#c44", "back": "#888",
               "fullscreen": "#c84", "windowed": "#8c4", "pause": "#a6c", "resume": "#4c4",
               "menu": "#48c", "jump": "#e93", "locked": "#777"}
    # A white sign on each face says what the button does: play, settings, leave, back, the two
    # window modes, and a padlock on what is still to be bought.
    signs = {"play": "polygon 104 20 104 60 140 40",
             "options": "circle 120 40 16; fill %s; circle 120 40 7",
             "exit": "polygon 98 24 106 16 142 56 134 64; polygon 134 16 142 24 106 64 98 56",
             "back": "polygon 100 40 124 18 124 30 144 30 144 50 124 50 124 62",
             "fullscreen": "rect 96 18 48 44; fill %s; rect 102 24 36 32",
             "windowed": "rect 104 26 32 28; fill %s; rect 109 34 22 15",
             "pause": "rect 102 20 12 40; rect 126 20 12 40",
             "resume": "polygon 104 20 104 60 140 40",
             "menu": "rect 98 22 44 7; rect 98 37 44 7; rect 98 52 44 7",
             "jump": "polygon 120 14 146 42 130 42 130 66 110 66 110 42 94 42",
             "locked": "rect 102 38 36 26; fill none; stroke #fff 5; line 110 38 110 24; line 130 38 130 24; "
                       "line 110 24 130 24"}
    for name, colour in colours.items():
        sign = signs[name].replace("%s", colour)
        script.append("canvas 240 80; fill linear 0 0 0 80 #fff %s; stroke #fff 4; "
                      "roundrect 4 4 232 72 24; stroke none; fill #fff; %s; save QNModelSprite_ID%d.png"
                      % (colour, sign, sprites[name]))
    # The options screen's sound switches: a note for the music, a speaker for the effects, each
    # crossed out in its "off" picture.
    switch_signs = {"music": "circle 108 52 8; rect 112 18 5 34; polygon 112 18 136 26 136 34 117 28",
                    "sound": "polygon 98 32 108 32 122 20 122 60 108 48 98 48; "
                             "fill none; stroke #fff 4; line 130 30 134 40; line 134 40 130 50"}
    for name, sign in switch_signs.items():
        for off in (False, True):
            colour = "#888" if off else "#3a8"
            cross = "; stroke #c22 8; line 96 16 144 64" if off else ""
            script.append("canvas 240 80; fill linear 0 0 0 80 #fff %s; stroke #fff 4; "
                          "roundrect 4 4 232 72 24; stroke none; fill #fff; %s%s; save QNModelSprite_ID%d.png"
                          % (colour, sign, cross, sprites[name + (" off" if off else "")]))
    for turn in range(4):
        script.append("canvas 96 96; fill radial 40 36 48 #ffe680 #d89b00; stroke #8a5a00 3; "
                      "star 48 48 44 18 5 %d; save QNModelSprite_ID%d.png" % (turn * 18, sprites["star%d" % turn]))
    # The menus' backdrop, drawn small and shown four times its size: a dusk sky over two hills.
    script.append("canvas 284 160; stroke none; fill linear 0 0 0 160 #1b2a57 #5a7fc0; clear; "
                  "fill #fff; circle 40 30 1.5; circle 90 18 1; circle 150 36 1.5; circle 220 22 1; "
                  "circle 250 48 1.5; fill #2d5a3a; polygon 0 160 0 120 60 100 140 126 140 160; "
                  "fill #24492f; polygon 90 160 170 110 284 128 284 160; save QNModelSprite_ID%d.png"
                  % sprites["backdrop"])
    # The world: a strip of grassy ground, a crate, a ball and the runner.
    script.append("canvas 512 64; stroke none; fill linear 0 0 0 64 #7a5230 #4a3018; clear; "
                  "fill #4caf50; rect 0 0 512 14; fill #6fcf6f; rect 0 0 512 5; "
                  "save QNModelSprite_ID%d.png" % sprites["ground"])
    script.append("canvas 64 64; fill #c8893c; stroke #6b4420 4; rect 2 2 60 60; "
                  "line 8 8 56 56; line 56 8 8 56; save QNModelSprite_ID%d.png" % sprites["crate"])
    script.append("canvas 64 64; fill radial 24 22 34 #ff8080 #b01818; stroke #600 3; circle 32 32 29; "
                  "save QNModelSprite_ID%d.png" % sprites["ball"])
    script.append("canvas 64 64; fill radial 26 24 34 #ffe066 #e08a00; stroke #704000 3; circle 32 32 28; "
                  "stroke none; fill #fff; circle 42 24 8; fill #222; circle 45 24 4; "
                  "save QNModelSprite_ID%d.png" % sprites["runner"])
    # Pickups: a coin, a gem worth points, a magnet, a shield of invincibility and a checkpoint flag.
    script.append("canvas 40 40; fill radial 15 13 20 #fff3a0 #e0a000; stroke #8a5a00 3; circle 20 20 17; "
                  "stroke none; fill #fff6; rect 17 10 6 20; save QNModelSprite_ID%d.png" % sprites["coin"])
    script.append("canvas 44 44; fill linear 0 0 44 44 #9ff #08c; stroke #036 3; "
                  "polygon 22 3 41 17 22 41 3 17; save QNModelSprite_ID%d.png" % sprites["gem"])
    script.append("canvas 48 48; stroke #d22 10; fill none; ellipse 24 22 14 14; stroke none; fill #fff; "
                  "rect 5 22 10 10; rect 33 22 10 10; fill #d22; rect 5 22 10 4; rect 33 22 10 4; "
                  "fill #f4f4f4; rect 5 36 10 8; rect 33 36 10 8; save QNModelSprite_ID%d.png" % sprites["magnet"])
    script.append("canvas 48 48; fill linear 0 0 0 48 #8cf #24a; stroke #fff 3; "
                  "polygon 24 3 44 10 40 32 24 45 8 32 4 10; stroke none; fill #fff; star 24 23 11 5 5; "
                  "save QNModelSprite_ID%d.png" % sprites["shield"])
    script.append("canvas 48 80; fill #555; rect 6 4 5 76; fill linear 11 0 44 0 #4d4 #1a1; "
                  "polygon 11 6 44 18 11 32; save QNModelSprite_ID%d.png" % sprites["flag"])
    # Dangers: a spiky enemy that guards the ground, a cannon and its cannonball.
    script.append("canvas 64 64; fill radial 28 26 30 #e6a0ff #7a1fa0; stroke #3a0a50 3; "
                  "star 32 34 30 20 9; stroke none; fill #fff; circle 24 30 7; circle 40 30 7; "
                  "fill #222; circle 22 31 3; circle 38 31 3; save QNModelSprite_ID%d.png" % sprites["enemy"])
    script.append("canvas 80 80; stroke #111 3; fill linear 0 0 0 80 #777 #333; roundrect 4 20 72 36 10; "
                  "fill #222; rect 0 26 14 24; fill #5a3a1a; circle 40 66 13; save QNModelSprite_ID%d.png"
                  % sprites["cannon"])
    script.append("canvas 24 24; fill radial 9 8 12 #999 #111; stroke none; circle 12 12 11; "
                  "save QNModelSprite_ID%d.png" % sprites["bullet"])
    # Platforms: a solid stone ledge and a wooden plank that is passable from below.
    script.append("canvas 200 24; fill linear 0 0 0 24 #b0b0b8 #60606a; stroke #333 2; rect 1 1 198 22; "
                  "save QNModelSprite_ID%d.png" % sprites["ledge"])
    script.append("canvas 200 20; fill linear 0 0 0 20 #d9a35a #8a5a2a; stroke #4a2a10 2; rect 1 1 198 12; "
                  "stroke #4a2a10 3; line 30 13 30 19; line 100 13 100 19; line 170 13 170 19; "
                  "save QNModelSprite_ID%d.png" % sprites["plank"])
    sample_motion.draw(p, script, sprites)
    tool("qndraw", "--out-dir", frames, "-e", "\n".join(script))
    tool("qnpack", "-o", os.path.join(OUT, "data", "atlases", "atlas_ID%d" % atlas), frames)
    shutil.rmtree(frames)

    # Step 9: pictures are sprite containers: one still frame for each button face, and the frame
    # animation of the star cycling its four frames.
    faces = {}
    for name in (list(colours) + ["music", "music off", "sound", "sound off", "backdrop", "ground", "crate", "ball",
                                  "runner", "coin", "gem", "magnet", "shield", "flag", "enemy", "plank", "ledge",
                                  "cannon", "bullet"] + sample_motion.SPRITES):
        faces[name] = p.add("QNModelSpriteContainer", attr("Name", kv("value", name)),
                            "<key>sprites</key><array><string>%d</string></array>" % sprites[name])
    star = p.add("QNModelSpriteContainer", attr("Name", kv("value", "Star")),
                 "<key>sprites</key><array>" +
                 "".join("<string>%d</string>" % sprites["star%d" % t] for t in range(4)) + "</array>")

    # Step 10: the bitmap font.
    font = p.add("QNModelFont", attr("Name", kv("value", "Font")))
    tool("qnfont", "--size", "32", "-o", os.path.join(OUT, "data", "fonts", "QNModelFont_ID%d" % font))

    # Step 10b: the sounds: effects for buttons, jumps, pickups and deaths, and two looping tunes.
    sounds = {name: p.sound(name) for name in ["click", "jump", "pickup", "death", "menu", "world"]}
    make_sounds(OUT, sounds)
    click = sounds["click"]
    shop = sample_shop.add_shop(p, faces, sounds)

    # Step 11: screens and their buttons; the main menu, the options screen and the world's screen.
    # Keys: P plays, O opens the options, B goes back (editor key codes are upper-case letters).
    # Every button clicks when pressed.
    menu_buttons = [p.button("Play", "kNoAction", 568, 400, faces["play"], key=ord("P"), click=click),
                    p.button("Options", "kNoAction", 568, 300, faces["options"], key=ord("O"), click=click),
                    p.button("Exit", "kExitButton", 568, 200, faces["exit"], click=click),
                    p.image("Star", 200, 320, star),
                    p.image("Backdrop", 568, 320, faces["backdrop"], scale=4, depth=-10), shop.menu_button]
    # The two sound switches below them mute and unmute the music (M) and the effects (S); the
    # choice is saved with the other options.
    option_buttons = [p.button("Full Screen", "kFullscreen", 568, 400, faces["fullscreen"], click=click),
                      p.button("Windowed", "kWindowed", 568, 300, faces["windowed"], click=click),
                      p.button("Back", "kBackButton", 568, 200, faces["back"], key=ord("B"), click=click),
                      p.button("Music", "kMuteBackgroundMusic", 428, 100, faces["music"], key=ord("M"), click=click,
                               selected=faces["music off"], cls="QNModelObjectButtonSoundControl"),
                      p.button("Sounds", "kMuteSoundEffects", 708, 100, faces["sound"], key=ord("S"), click=click,
                               selected=faces["sound off"], cls="QNModelObjectButtonSoundControl"),
                      p.image("Backdrop", 568, 320, faces["backdrop"], scale=4, depth=-10)]
    start_screen = p.screen("QNPScreenStart", [p.loading_bar(568, 80)])
    # The menu plays its tune; the options screen has none of its own and keeps it going.
    menu_screen = p.screen("QNPScreenMainMenu", menu_buttons, music=sounds["menu"])
    options_screen = p.screen("QNPScreenOptions", option_buttons)
    # The HUD: the pause button, and a jump control in the lower right corner that Space presses
    # too. A control button sends its action while held: the longer the press, the higher the jump.
    # Along the top, the run's distance, coins and points.
    # Parallax scenery, a moving lift and a spinner, the runner's slide and the on-screen controls.
    motion = sample_motion.add(p, faces, click)
    hud_screen = p.screen("QNPScreenHud", motion.hud + [
        p.score_label("Distance", "kScoreDistance", 240, 600, font),
        p.score_label("Coins", "kScoreCoins", 480, 600, font),
        p.score_label("Points", "kScorePoints", 680, 600, font),
        p.button("Pause", "kPauseButton", 1076, 590, faces["pause"], key=ord("P"), scale=0.4, click=click),
        p.button("Jump", "kCharacterJumpButton", 1016, 70, faces["jump"], key=ord(" "), scale=0.6,
                 cls="QNModelObjectButtonControl"), shop.hud_button])
    pause_screen = p.screen("QNPScreenPause", [
        p.button("Resume", "kBackButton", 568, 360, faces["resume"], key=ord("R"), click=click),
        p.button("Menu", "kBackToButton", 568, 260, faces["menu"], back_to="QNPScreenMainMenu", click=click)])

    # Step 11b: the world. It scrolls at 4 to 6 points a frame; its sections are one screen wide.
    forced = p.add("QNModelComponentForcedMovement", attr("Name", kv("value", "Forced Movement")) +
                   attr("Froce Min", kv("value", "4.000000")) + attr("Force Max", kv("value", "6.000000")) +
                   attr("Force Increase", kv("value", "0.002000")))
    # The camera keeps the runner inside the middle half of the window and follows it up, down and
    # ahead; the frame's bottom edge (edge 2) kills, so a runner that drops into a gap dies.
    world_screen = p.screen("QNPWorldRunner", [forced] + motion.world, cls="QNModelScreenScene",
                            extra=kv("objectFrameRect", "{{0.2500,0.1000},{0.5000,0.8000}}") +
                            kv("objectFrameEdgeState_2", 2), music=sounds["world"])
    ground = p.obstacle("Ground", p.box(512, 64), p.look("Ground", faces["ground"]))
    crate = p.obstacle("Crate", p.box(60, 60), p.look("Crate", faces["crate"]))
    ball = p.obstacle("Ball", p.circle(29), p.look("Ball", faces["ball"]))

    # The runner's handling, in physics units (metres and seconds; 20 points a metre). Forced
    # movement pushes it along the direction of travel every frame up to "Max Speed" x, 12 m/s:
    # 4 points a frame, the world's slowest scroll, so it runs at the frame's left edge with the
    # whole screen ahead in view. No vertical speed: the up and down keys do not steer it. A jump
    # lifts it for up to "Jump Timeout" seconds while the key is held; "Jump Counter" 2 allows one
    # more jump in the air, and landing gives both back.
    handling = p.add("QNModelComponentCharacterGameplaySettings",
                     attr("Name", kv("value", "Runner Handling")) +
                     attr("Max Speed", kv("value", "{12,0}")) + attr("Bounce Force", kv("value", "{0,0}")) +
                     attr("Jump Force", kv("value", "{0,15}")) + attr("Jump Timeout", kv("value", "0.200000")) +
                     attr("Jump Counter", kv("value", "2.000000")) + attr("Forced Movement", kv("value", "1")) +
                     attr("Fixed Rotation", kv("value", "1")))
    # Three lives: each death but the last restarts the world (at its checkpoint once one is taken).
    lives = p.add("QNModelComponentHealth", attr("Name", kv("value", "Runner Lives")) +
                  attr("Lives", kv("value", "3.000000")))
    runner_asset = p.add("QNModelAssetCharacter", attr("Name", kv("value", "Runner")) +
                         attr("Collision Shape", p.circle(28)) + attr("Game Over Delay", kv("value", "2.000000")),
                         attr("Default Animation", kv("value", sample_effects.runner_look(p, attr, kv, faces["runner"]))) +
                         attr("Jump Sound", kv("value", sounds["jump"])) +
                         attr("Defeated Sound", kv("value", sounds["death"])) +
                         "<key>components</key><array>" +
                         "".join("<string>%d</string>" % c for c in [handling, lives] + motion.runner) + "</array>")
    runner = p.add("QNModelObjectAssetCharacter", attr("Name", kv("value", "Runner")) +
                   attr("Position", kv("value", "{300,140}")), attr("Asset", kv("value", runner_asset)))

    backdrop = p.obstacle("Backdrop", p.box(284, 160), p.look("Backdrop", faces["backdrop"]))

    # Each section lays its own ground and sky: platforms and a decoration that never collides.
    # The ground picture is 512 points wide; a stretch of ground from x0 to x1 is one scaled copy.
    def floor(x0=-8, x1=1144):
        return p.unit("Ground", ground, (x0 + x1) / 2, 32, "kPlatformObjectType", "kMovementLinear",
                      sx=(x1 - x0) / 512)

    def sky():
        # A hair wider than a section, so neighbouring skies overlap and no seam shows between them.
        return p.unit("Sky", backdrop, 568, 320, "kDecorationObjectType", "kMovementLinear", sx=4.02, sy=4,
                      collide=False, depth=-10)

    # Pickups. A coin is worth a coin, a gem ten points; the magnet pulls pickups in for six
    # seconds; the shield makes the runner invincible for four, so an enemy it touches dies instead
    # of it; the flag is a checkpoint where the next life starts.
    pickup = sounds["pickup"]
    coin = p.powerup("Coin", "kPowerupCoin", p.circle(17), p.look("Coin", faces["coin"]), pickup, coins=1)
    gem = p.powerup("Gem", "kPowerupCoin", p.circle(18), p.look("Gem", faces["gem"]), pickup, points=10)
    magnet = p.powerup("Magnet", "kPowerupMagnet", p.circle(22), p.look("Magnet", faces["magnet"]), pickup,
                       duration=6)
    shield = p.powerup("Shield", "kPowerupInvincibility", p.circle(22), p.look("Shield", faces["shield"]), pickup,
                       duration=4)
    flag = p.powerup("Checkpoint", "kPowerupCheckpoint", p.box(40, 76), p.look("Flag", faces["flag"]), pickup,
                     duration=0.5)

    def coins(*points):
        return [p.pickup("Coin", coin, x, y) for x, y in points]

    # Dangers: the enemy kills the runner on touch ("Destroy Character"); the cannon is scenery, and
    # an invisible spawner at its muzzle shoots a cannonball every 1.5 seconds, rolling left at 8
    # metres a second, that kills the runner as well. Both die with a burst of noise.
    enemy = p.obstacle("Enemy", p.box(52, 52), p.look("Enemy", faces["enemy"]), death_sound=sounds["death"])
    cannon = p.obstacle("Cannon", p.box(80, 80), p.look("Cannon", faces["cannon"]))
    ball_shot = p.obstacle("Cannonball", p.circle(11), p.look("Cannonball", faces["bullet"]))
    ledge = p.obstacle("Ledge", p.box(200, 24), p.look("Ledge", faces["ledge"]))
    plank = p.obstacle("Plank", p.box(200, 14, one_way=(0, 1)), p.look("Plank", faces["plank"]))

    def cannon_at(x):
        spawner = p.add("QNModelComponentSpawner", attr("Name", kv("value", "Cannon Fire")) +
                        attr("Spawn Rate", kv("value", "1.500000")) +
                        attr("Spawn Action", kv("selectedStringValue", "kPermanentSpawning")))
        return [p.unit("Cannon", cannon, x, 104, "kDecorationObjectType", "kMovementLinear", collide=False, depth=1),
                p.unit("Cannonball", ball_shot, x - 50, 92, "kBulletObjectType", "kMovementLinear", collide=False,
                       destroy="kDestroyCollision", velocity=(-8, 0), components=[spawner])]

    # The first section is solid ground: the runner starts on it, collects a row of coins running
    # along, and meets two crates to push or jump; a gem waits above them.
    p.section("Start", world_screen, [runner, sky(), floor(),
                                      p.unit("Crate", crate, 700, 94, "kPhysicsObjectType", "kMovementPhysics"),
                                      p.unit("Crate", crate, 760, 154, "kPhysicsObjectType", "kMovementPhysics", rotation=10)] +
              coins((420, 96), (470, 96), (520, 96)) + [p.pickup("Gem", gem, 740, 260)] + motion.start,
              1136, init=True)
    # Every later section opens with a gap, so a runner left alone falls before it meets anything
    # it could stand behind; a jump clears a gap, a held jump or a double jump clears a crate.
    p.section("Field", world_screen, [sky(), floor(-8, 360), floor(520, 1144),
                                      p.unit("Crate", crate, 800, 94, "kPlatformObjectType", "kMovementLinear"),
                                      p.unit("Ball", ball, 620, 400, "kPhysicsObjectType", "kMovementPhysics"),
                                      p.unit("Crate", crate, 1000, 300, "kPhysicsObjectType", "kMovementPhysics", rotation=30)] +
              coins((400, 150), (440, 170), (480, 150)),
              1136)
    p.section("Gaps", world_screen, [sky(), floor(-8, 260), floor(400, 700), floor(860, 1144),
                                     p.unit("Crate", crate, 550, 94, "kPhysicsObjectType", "kMovementPhysics"),
                                     p.pickup("Gem", gem, 780, 200)],
              1136)
    # The guard: an enemy on the ground. Jump for the shield above the path first and run
    # through it; otherwise jump over it.
    p.section("Guard", world_screen, [sky(), floor(-8, 260), floor(420, 1144),
                                      p.pickup("Shield", shield, 560, 165),
                                      p.unit("Enemy", enemy, 880, 90, "kEnemyObjectType", "kMovementLinear",
                                             destroy="kDestroyCollision")] +
              coins((980, 96), (1030, 96)),
              1136)
    # Platforms: the magnet at the start, a wooden plank over a wide gap that the runner jumps up
    # through and lands on, then the checkpoint flag, and a stone ledge with coins to reach.
    p.section("Platforms", world_screen, [sky(), floor(-8, 300), floor(640, 1144),
                                          p.pickup("Magnet", magnet, 160, 96),
                                          p.unit("Plank", plank, 470, 150, "kPlatformObjectType", "kMovementLinear",
                                                 sx=1.6),
                                          p.pickup("Checkpoint", flag, 720, 102),
                                          p.unit("Ledge", ledge, 940, 210, "kPlatformObjectType", "kMovementLinear")] +
              coins((420, 190), (470, 190), (520, 190), (900, 250), (940, 250), (980, 250)),
              1136)
    # The cannon at the far end shoots along the ground: jump over each cannonball.
    # Smoke puffs from the cannon's muzzle, and a torch burns before it (tools/sample_particles.py).
    effects = sample_particles.add_particles(p, kv, attr, tool, OUT, 1060, faces["flag"], p.box(40, 76))
    p.section("Cannon", world_screen, [sky(), floor(-8, 240), floor(400, 1144)] + cannon_at(1060) +
              coins((600, 180), (700, 180)) + sample_effects.add_effects(p, attr, kv, tool, OUT, ledge) + effects,
              1136)

    # Step 12: the navigation graph: start -> menu; menu -> options, menu -> world; the world's HUD
    # -> its pause screen.
    start = p.node("QNNodeUIStart", start_screen)
    menu = p.node("QNNodeUI", menu_screen)
    options = p.node("QNNodeUI", options_screen)
    world = p.node("QNNodeScene", world_screen)
    hud = p.node("QNNodeUI", hud_screen)
    pause = p.node("QNNodeUI", pause_screen)
    p.link(start, "Load", menu)
    p.link(menu, "Options", options)
    p.link(menu, "Play", world)
    p.link(world, "UI", hud)
    p.link(hud, "Pause", pause)
    sample_shop.link_shop(p, menu, shop)
    sample_locks.add_locks(p, faces, font, click, menu_screen, menu, hud_screen, hud, world, world_screen)
    sample_special.add_special(p, world_screen, world, faces, floor, sky, crate, ball, click)
    p.write(OUT)

    # Step 13: the loading splash and the icon beside data/.
    tool("qndraw", "-e", "canvas 1136 640; fill linear 0 0 0 640 #5ad #136; clear; "
         "fill #fff; star 568 300 120 50 5; save " + os.path.join(OUT, "Default.png"))
    tool("qndraw", "-e", "canvas 64 64 #204080; fill #f80; star 32 34 28 12 5; save " +
         os.path.join(OUT, "icon.ico"))


if __name__ == "__main__":
    main()
