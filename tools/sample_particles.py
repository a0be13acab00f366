"""Particle effects of the sample game: smoke puffing from the cannon's muzzle (a particle effect
placed in the world) and a torch beside it whose look is a composite animation holding a picture
and a flame effect (a particle child, restarted and stopped with its animation).

Particle textures are whole pictures ("standalone" sprite containers): each is drawn here by
qndraw into data/effects/QNModelSprite_ID<first sprite>.png, outside the atlas."""

import os


def _texture(p, kv, attr, tool, out, name, script):
    """A sprite and its one-picture container; the picture is drawn from `script` (qndraw)."""
    sprite = p.add("QNModelSprite", attr("Name", kv("value", name)))
    container = p.add("QNModelSpriteContainer", attr("Name", kv("value", name)),
                      "<key>sprites</key><array><string>%d</string></array>" % sprite)
    path = os.path.join(out, "data", "effects", "QNModelSprite_ID%d.png" % sprite)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tool("qndraw", "-e", script + "; save " + path)
    return container


def _gradient(start, end):
    """The "gradients" of a colour gradient: stops at exactly 0 and 1, colours as r g b a in 0..1."""
    def stop(pos, c):
        return "<dict><key>pos</key><string>%g</string>%s</dict>" % (
            pos, "".join("<key>%s</key><string>%g</string>" % (k, v) for k, v in zip("rgba", c)))
    return "<key>gradients</key><array>%s%s</array>" % (stop(0, start), stop(1, end))


def _emitter(p, kv, attr, texture, settings, start, end, additive=False, spread=(0, 0), x=0, y=0,
             position_type="kCCPositionTypeRelative"):
    """One emitter: a gravity-mode particle system placed at (x, y) relative to its effect, with
    its position spread, and "Total Particles", "Emission Rate", "Life" and so on from `settings`
    (name -> (value, variable))."""
    body = attr("Position", kv("value", "{%g,%g}" % (x, y)) + kv("variableValue", "{%g,%g}" % spread))
    for name, (value, variable) in settings.items():
        body += attr(name, kv("value", "%f" % value) + kv("variableValue", "%f" % variable))
    body += attr("Blend Additive", kv("value", 1 if additive else 0))
    body += attr("Color", _gradient(start, end))
    body += attr("Position Type", kv("selectedStringValue", position_type))
    return p.add("QNModelObjectAssetParticlesEmitter", body, attr("Texture", kv("value", texture)))


def _effect(p, kv, attr, name, emitters, x=0, y=0, depth=0):
    """A placed particle effect owning `emitters` (their ids, in order)."""
    ids = "".join("<string>%d</string>" % e for e in emitters)
    return p.add("QNModelObjectAssetParticles",
                 attr("Name", kv("value", name)) + attr("Position", kv("value", "{%g,%g}" % (x, y))) +
                 kv("zDepth", depth),
                 attr("Emitters", "<key>emitters</key><array>%s</array>" % ids))


def add_particles(p, kv, attr, tool, out, cannon_x, torch_picture, obstacle_box):
    """Adds the cannon's smoke and a torch (`torch_picture` under a flame) before the cannon at
    `cannon_x`; returns the placed models for its level section."""
    puff = _texture(p, kv, attr, tool, out, "Puff",
                    "canvas 32 32; stroke none; fill radial 16 16 16 #fff #fff0; circle 16 16 16")
    flame = _texture(p, kv, attr, tool, out, "Flame",
                     "canvas 24 24; stroke none; fill radial 12 12 12 #fff #fff0; circle 12 12 12")

    # Grey smoke rising and spreading from the muzzle; it keeps drifting where it was puffed out
    # ("Free") while the world scrolls on.
    smoke = _emitter(p, kv, attr, puff, {
        "Total Particles": (40, 0), "Emission Rate": (14, 0), "Life": (1.6, 0.4),
        "Start Size": (14, 4), "End Size": (40, 8), "Speed": (30, 10), "Angle": (110, 20),
        "Start Spin": (0, 90), "End Spin": (0, 180)},
        (0.75, 0.75, 0.75, 0.8), (0.4, 0.4, 0.4, 0.0), spread=(4, 2), position_type="kCCPositionTypeFree")
    smoke_effect = _effect(p, kv, attr, "Cannon Smoke", [smoke], cannon_x - 42, 112, depth=2)

    # The torch: a post with a flame of additive orange sparks above it, drawn by the torch's own
    # look, a looping animation of the post's picture and the flame effect.
    fire = _emitter(p, kv, attr, flame, {
        "Total Particles": (60, 0), "Emission Rate": (40, 0), "Life": (0.7, 0.2),
        "Start Size": (18, 4), "End Size": (4, 2), "Speed": (50, 15), "Angle": (90, 12)},
        (1.0, 0.8, 0.3, 1.0), (0.9, 0.1, 0.0, 0.0), additive=True, spread=(5, 0))
    flame_effect = _effect(p, kv, attr, "Torch Flame", [fire], 0, 34)
    picture = p.image("Torch", 0, 0, torch_picture)
    look = p.add("QNModelAnimation", attr("Name", kv("value", "Torch")) + kv("duration", "1.000000") +
                 kv("animationSpeed", "1.000000") + kv("looped", 1),
                 "<key>children</key><array><string>%d</string><string>%d</string></array>" % (picture, flame_effect))
    torch = p.add("QNModelAssetObstacle", attr("Name", kv("value", "Torch")) +
                  attr("Collision Shape", obstacle_box), attr("Idle Animation", kv("value", look)))
    placed_torch = p.unit("Torch", torch, cannon_x - 160, 100, "kDecorationObjectType", "kMovementLinear",
                          collide=False, depth=1)
    return [smoke_effect, placed_torch]
