"""The sample's drawn effects: the effect pictures of data/fx; a ribbon trailing behind the runner;
and, in the world's last section, a light whose shadows the cannon and the cannonballs cut, a
mirror that shows the sky above it and a flag waving from a pole.

Effects draw their wave phases from a random source of their own, never from the one that chooses
the world's sections, so adding them leaves the sections the scripted runs meet the same."""

import os


def make_pictures(tool, out):
    """data/fx/lightMap.png (white fading to nothing at the rim), trailMap.png and flagMap.png."""
    fx = os.path.join(out, "data", "fx")
    os.makedirs(fx, exist_ok=True)
    tool("qndraw", "--out-dir", fx, "-e",
         "canvas 128 128 #0000; fill radial 64 64 60 #ffff #fff0; clear; save lightMap.png")
    tool("qndraw", "--out-dir", fx, "-e",
         "canvas 64 16 #0000; fill linear 0 0 64 0 #fffc #fff0; clear; save trailMap.png")
    tool("qndraw", "--out-dir", fx, "-e",
         "canvas 64 32 #c33; fill #fff; rect 0 11 64 10; save flagMap.png")


def light(p, attr, kv, x, y, radius, colour, shadows=True):
    """A placed light of `radius` physics metres, `colour` (r, g, b, a) each 0 to 255."""
    r, g, b, a = colour
    return p.add("QNModelObjectAssetLight", attr("Name", kv("value", "Light")) +
                 attr("Position", kv("value", "{%g,%g}" % (x, y))) +
                 attr("Radius", kv("value", "%f" % radius)) +
                 attr("Color", kv("r", "%f" % r) + kv("g", "%f" % g) + kv("b", "%f" % b) + kv("a", "%f" % a)) +
                 attr("Cast Shadow", kv("value", 1 if shadows else 0)) + kv("zDepth", 5), "")


def mirror(p, attr, kv, x, y, sx, sy):
    """A mirror of 100 sx by 100 sy points showing, upside down, the band just above it."""
    return p.add("QNModelObjectAssetMirror", attr("Name", kv("value", "Mirror")) +
                 attr("Position", kv("value", "{%g,%g}" % (x, y))) +
                 attr("Scale", kv("value", "{%g,%g}" % (sx, sy))) + kv("zDepth", 2), "")


def ribbon(p, attr, kv, props, x=0, y=0, depth=0, cls="QNModelObjectAssetTrail", name="Trail"):
    """A trail or a flag (`cls`) with the "Properties" in `props`, drawn with its data/fx picture."""
    body = (attr("Name", kv("value", name)) + attr("Position", kv("value", "{%g,%g}" % (x, y))) +
            "".join(attr(key, kv("value", "%f" % value)) for key, value in props.items()) + kv("zDepth", depth))
    return p.add(cls, body, "")


def runner_look(p, attr, kv, picture):
    """The runner's look: its picture with a ribbon behind it. The ribbon keeps the points the
    runner passed (no drift of its own) and sways a little as they age; it fades towards its tail."""
    img = p.image("Runner", 0, 0, picture)
    trail = ribbon(p, attr, kv, {"Start Width": 12, "End Width": 2, "Speed": 0, "Length": 240,
                                 "Wave Height": 10, "Wave Length": 50}, x=-6, y=-4, depth=-1)
    return p.add("QNModelAnimation", attr("Name", kv("value", "Runner")) + kv("duration", "1.000000") +
                 kv("animationSpeed", "1.000000") + kv("looped", 1),
                 "<key>children</key><array><string>%d</string><string>%d</string></array>" % (trail, img))


def flag(p, attr, kv, pole, x, ground):
    """A flag waving from the top of a pole standing on the ground at `x` (`ground` is its top)."""
    height = 180
    return [p.unit("Pole", pole, x, ground + height / 2, "kDecorationObjectType", "kMovementLinear",
                   sx=height / 200.0, sy=0.5, rotation=90, collide=False, depth=1),
            ribbon(p, attr, kv, {"Start Width": 22, "End Width": 16, "Speed": 120, "Length": 110,
                                 "Wave Height": 14, "Wave Length": 80},
                   x=x + 4, y=ground + height - 24, depth=1, cls="QNModelObjectAssetFlag", name="Flag")]


def add_effects(p, attr, kv, tool, out, pole):
    """Makes the pictures and returns the effect objects of the cannon section; `pole` is the
    obstacle asset the flag's pole is made of."""
    make_pictures(tool, out)
    return [light(p, attr, kv, 980, 150, 9, (255, 230, 160, 200)),
            mirror(p, attr, kv, 300, 260, 2.4, 0.6)] + flag(p, attr, kv, pole, 560, 64)
