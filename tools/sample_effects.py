"""The sample's drawn effects: the effect pictures of data/fx and, in the world's last section, a
light whose shadows the cannon and the cannonballs cut, and a mirror that shows the sky above it.

Lights and mirrors draw nothing from the random sequence, so the sections the scripted runs meet
stay the same. The trail and the flag pictures are made for projects that use them."""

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


def add_effects(p, attr, kv, tool, out):
    """Makes the pictures and returns the effect objects of the cannon section."""
    make_pictures(tool, out)
    return [light(p, attr, kv, 980, 150, 9, (255, 230, 160, 200)),
            mirror(p, attr, kv, 300, 260, 2.4, 0.6)]
