"""The sample game's scenery in motion and its on-screen controls, added to the project that
tools/make_sample.py builds:

- two parallax background layers behind the world: far hills sliding at a fifth of the view's
  speed and clouds at a tenth that also drift by themselves;
- in the first section, up in the sky and out of the runner's way: a stone lift that drifts
  towards the runner (a motor drives its velocity) and a spinner that turns (a motor drives its
  angular velocity);
- a slide for the runner: it ducks to half its height while the HUD's slide control (or the S
  key) is held, and for a moment after a swipe down over the world;
- in the HUD: a touch pad in the lower left corner, steered with the mouse (drag left of where
  the press began to brake), and the swipe zone over the middle of the view.
"""
from make_sample import attr, kv

# Sprite names this module draws; make_sample.py packs them with the others.
SPRITES = ["hills", "clouds", "lift", "spinner", "runner slide", "touch pad", "slide"]

# Where the controls sit in the HUD (design points, y up) and how big they are (a control's zone
# is 100 x 100 points times its scale).
PAD_AT, PAD_SCALE = (130, 130), 2.4
SWIPE_AT, SWIPE_SCALE = (600, 380), (7, 4)
SLIDE_BUTTON_AT = (850, 70)
SWIPE_ZONE = "Swipe Zone"
SLIDE_BUTTON = "Slide"
SLIDE_KEY = ord("S")
LIFT_VELOCITY = (-1.5, 1.2)
SPINNER_SPIN = 100


# Sizes of the pictures the strips are tiled from: the editor writes a sprite's frame size into
# its model, and a background layer measures its tiles by it.
TILE_SIZES = {"hills": (512, 200), "clouds": (384, 96)}


def draw(p, script, sprites):
    """Appends the qndraw commands of this module's pictures to `script`, and gives the sprite
    models of the background tiles their size."""
    for name, (w, h) in TILE_SIZES.items():
        entries = p.attributes["QNModelSprite"]
        marker = kv("id", sprites[name])
        index = next(i for i, e in enumerate(entries) if marker in e)
        entries[index] = entries[index].replace("</dict>", kv("size", "{%d,%d}" % (w, h)) +
                                                kv("sourceSize", "{%d,%d}" % (w, h)) + "</dict>")
    # Far hills: two rows of soft green hills over a solid foot, 512 x 200; the bottom rows are
    # opaque from edge to edge so the tiles join without a seam.
    script.append("canvas 512 200; stroke none; fill #3d7a4f; "
                  "polygon 0 200 0 120 70 80 150 110 230 60 320 105 400 75 512 120 512 200; "
                  "fill #2f6640; polygon 0 200 0 160 90 130 190 155 290 125 380 150 470 135 512 160 512 200; "
                  "save QNModelSprite_ID%d.png" % sprites["hills"])
    # Clouds: three white puffs over a faint full-width haze, 384 x 96.
    script.append("canvas 384 96; stroke none; fill #ffffff22; rect 0 86 384 10; fill #ffffffd0; "
                  "ellipse 70 50 50 20; ellipse 100 38 34 20; ellipse 220 62 44 16; ellipse 250 52 26 16; "
                  "ellipse 330 34 36 14; save QNModelSprite_ID%d.png" % sprites["clouds"])
    script.append("canvas 160 24; fill linear 0 0 0 24 #9fd0ff #3a70b0; stroke #1a3050 2; rect 1 1 158 22; "
                  "stroke #fff 2; line 20 12 40 12; line 120 12 140 12; save QNModelSprite_ID%d.png"
                  % sprites["lift"])
    script.append("canvas 160 24; fill linear 0 0 160 0 #ff8040 #c03010; stroke #501000 2; roundrect 1 1 158 22 10; "
                  "stroke none; fill #ffe0a0; circle 80 12 7; save QNModelSprite_ID%d.png" % sprites["spinner"])
    # The runner ducking: a flattened copy of its look.
    script.append("canvas 64 32; fill radial 26 14 30 #ffe066 #e08a00; stroke #704000 3; ellipse 32 16 30 14; "
                  "stroke none; fill #fff; ellipse 44 12 7 5; fill #222; circle 47 12 3; "
                  "save QNModelSprite_ID%d.png" % sprites["runner slide"])
    # The touch pad: a translucent disc with a ring, showing where the mouse steers.
    script.append("canvas 240 240; fill #ffffff30; stroke #ffffff90 4; circle 120 120 114; "
                  "stroke #ffffff60 3; fill none; circle 120 120 40; save QNModelSprite_ID%d.png"
                  % sprites["touch pad"])
    script.append("canvas 240 80; fill linear 0 0 0 80 #fff #3ac; stroke #fff 4; roundrect 4 4 232 72 24; "
                  "stroke none; fill #fff; polygon 120 66 146 38 130 38 130 14 110 14 110 38 94 38; "
                  "save QNModelSprite_ID%d.png" % sprites["slide"])


def _polygon(points):
    """A collision shape from points around the asset's origin, y growing downwards."""
    return (kv("shapeType", 1) + kv("className", "QNModelPolygon") + "<key>points</key><array>" +
            "".join("<string>{%g,%g}</string>" % pt for pt in points) + "</array>")


def _motor(p, name, velocity=(0, 0), spin=0.0):
    """A motor: every frame it sets the body's velocity (metres a second; a 0 component keeps the
    body's own) and its angular velocity (radians a second)."""
    return p.add("QNModelComponentMotor", attr("Name", kv("value", name)) +
                 attr("Linear Velocity", kv("value", "{%g,%g}" % velocity)) +
                 attr("Angular Velocity", kv("value", "%f" % spin)))


def _spinning_unit(p, name, asset, x, y, spin):
    """A fixed-mover platform at (x, y) turning at `spin` radians per 1/32 s."""
    body = (attr("Name", kv("value", name)) + attr("Position", kv("value", "{%g,%g}" % (x, y))) +
            attr("Object Type", kv("selectedStringValue", "kPlatformObjectType")) +
            attr("Movement Type", kv("selectedStringValue", "kMovementLinear")) +
            attr("Angular Velocity", kv("value", "%f" % spin)))
    return p.add("QNModelObjectAssetUnit", body, attr("Asset", kv("value", asset)))


def _driven_obstacle(p, name, shape, face, motor):
    """An obstacle whose asset carries a motor, so every placed copy is driven by it."""
    return p.add("QNModelAssetObstacle", attr("Name", kv("value", name)) + attr("Collision Shape", shape),
                 attr("Idle Animation", kv("value", p.look(name, face))) +
                 "<key>components</key><array><string>%d</string></array>" % motor)


def _background(p, name, face, x, y, speed, depth):
    """A background layer: the picture `face` repeated along x from (x, y), sliding at `speed`
    times the view's movement."""
    return p.add("QNModelObjectBackground",
                 attr("Name", kv("value", name)) + attr("Position", kv("value", "{%g,%g}" % (x, y))) +
                 attr("Speed", kv("value", "%f" % speed)) + kv("zDepth", depth),
                 attr("Image", kv("value", face)))


class Motion:
    """What this module adds, for make_sample.py to put in place: `world` (children of the world
    screen), `start` (objects of the first section), `runner` (components of the runner's asset)
    and `hud` (widgets of the HUD)."""

    def __init__(self, world, start, runner, hud):
        self.world, self.start, self.runner, self.hud = world, start, runner, hud


def add(p, faces, click):
    """Adds the scenery, the moving obstacles, the slide and the controls to project `p`. `faces`
    are the sprite containers by sprite name; `click` the buttons' click sound."""
    # Parallax: both layers sit in front of the sections' sky (depth -10) and behind everything
    # else. The hills' foot meets the ground's top (y 64); the clouds float near the top.
    world = [_background(p, "Hills", faces["hills"], 0, 164, 0.2, -9),
             _background(p, "Clouds", faces["clouds"], 0, 540, 0.1, -8)]

    # Both sit high above the first section's run, so its timing stays as it was. The lift is a
    # physics body driven by its motor: every frame, before gravity acts in the step, the motor
    # sets its velocity to 1.5 m/s left and 1.2 m/s up, so it drifts left at 30 points a second and
    # rises slowly, and its spin to 0, so it stays level. The spinner is a fixed mover: a kinematic
    # body that turns at its own "Angular Velocity" (in 1/32 radians a second: 100 is about half a
    # turn a second).
    lift = _driven_obstacle(p, "Lift", p.box(160, 24), faces["lift"],
                            _motor(p, "Lift Motor", velocity=LIFT_VELOCITY))
    spinner = p.obstacle("Spinner", p.box(160, 24), p.look("Spinner", faces["spinner"]))
    start = [p.unit("Lift", lift, 900, 330, "kPhysicsObjectType", "kMovementPhysics"),
             _spinning_unit(p, "Spinner", spinner, 600, 480, SPINNER_SPIN)]

    # The slide: half the runner's height (its lower half), shown with the ducking look. One slide
    # follows the HUD's slide control while it is held; the other starts on a swipe down over the
    # swipe zone and ends by itself, as a stroke has no release.
    low = _polygon([(-30, 0), (30, 0), (30, 28), (-30, 28)])
    ducking = p.look("Runner Slide", faces["runner slide"])

    def slide(name, event):
        return p.add("QNModelComponentSlide", attr("Name", kv("value", name)) + attr("Collision Shape", low) +
                     attr("Event", kv("selectedStringValue", event)), attr("Animation", kv("value", ducking)))

    runner = [slide("Slide Button", "kButton-%s-0" % SLIDE_BUTTON),
              slide("Slide Swipe", "kSwipe-%s-3" % SWIPE_ZONE)]

    # The HUD: the pad's picture under the touch pad itself, which steers relative to where the
    # press began (50 points right is half speed ahead); the slide control (S presses it too);
    # and the invisible swipe zone over the middle of the view.
    pad = p.add("QNModelObjectManipulator",
                attr("Name", kv("value", "Touch Pad")) +
                attr("Position", kv("value", "{%g,%g}" % PAD_AT)) +
                attr("Scale", kv("value", "{%g,%g}" % (PAD_SCALE, PAD_SCALE))) +
                attr("Control Style", kv("selectedStringValue", "kControlStyleRelative")))
    zone = p.add("QNModelObjectSwipeControl",
                 attr("Name", kv("value", SWIPE_ZONE)) +
                 attr("Position", kv("value", "{%g,%g}" % SWIPE_AT)) +
                 attr("Scale", kv("value", "{%g,%g}" % SWIPE_SCALE)))
    hud = [p.image("Touch Pad", PAD_AT[0], PAD_AT[1], faces["touch pad"], depth=-1), pad,
           p.button(SLIDE_BUTTON, "kInputControllerActionButton", SLIDE_BUTTON_AT[0], SLIDE_BUTTON_AT[1],
                    faces["slide"], key=SLIDE_KEY, scale=0.6, click=click, cls="QNModelObjectButtonControl"),
           zone]
    return Motion(world, start, runner, hud)

