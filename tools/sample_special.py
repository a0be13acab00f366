"""The sample's special section: a teleport pair, a path carrying a ball to and fro, a gatekeeper,
a logic object that throws a crate back up, and a screen jump to a bonus screen. It only comes up
once the run has gone 6000 points, so the early sections stay as they are."""

from xml.sax.saxutils import escape


def kv(key, value):
    return "<key>%s</key><string>%s</string>" % (escape(key), escape(str(value)))


def attr(name, body):
    return "<key>%s</key><dict>%s</dict>" % (escape(name), body)


def value(name, v):
    return attr(name, kv("value", v))


def choice(name, key):
    return attr(name, kv("selectedStringValue", key))


def at(x, y):
    return value("Position", "{%g,%g}" % (x, y))


def add_special(p, world_screen, world_node, faces, floor, sky, crate, ball, click):
    # The runner enters the portal just past the opening gap and comes out of the exit-only portal
    # of the same group, in the air further on; the portal it entered is used up.
    entry = p.add("QNModelObjectAssetTeleport", value("Name", "Portal In") + at(330, 96) +
                  value("Group ID", "1.000000"))
    exit_ = p.add("QNModelObjectAssetTeleport", value("Name", "Portal Out") + at(660, 230) +
                  value("Group ID", "1.000000") + value("Exit Only", "1"))
    # A ball above the track is taken by a path and carried to and fro, turned round at each end.
    path = p.add("QNModelObjectAssetPath", value("Name", "Ball Path") + at(760, 330) +
                 value("Speed", "6.000000") + value("Attraction Force", "30.000000") +
                 value("Image Direction", "1") + choice("Play Mode", "kPlayModePingPong") +
                 choice("Affected Asset", "kAssets") + choice("Asset", str(ball)) +
                 choice("Image Transition", "kFlip") +
                 "<key>points</key><array><string>{0.000,0.000}</string><string>{260.000,0.000}</string></array>")
    carried = p.unit("Ball", ball, 760, 330, "kPhysicsObjectType", "kMovementPhysics")
    # The gatekeeper lets the one runner through (a second would be removed).
    gate = p.add("QNModelObjectAssetGatekeeper", value("Name", "Gate") + at(880, 96) +
                 value("Passed Amount", "1.000000"))
    # A crate dropping through the logic object is thrown back up, again and again.
    logic = p.add("QNModelObjectAssetLogic", value("Name", "Crate Thrower") + at(980, 240) +
                  attr("Linear Velocity Modifier", kv("value", "{0,14}") + kv("isXEmpty", "1")) +
                  choice("Affected asset", str(crate)) + choice("Affect operation", "kReplace"))
    thrown = p.unit("Crate", crate, 980, 420, "kPhysicsObjectType", "kMovementPhysics")
    # At the end the bonus screen opens over the paused world; Resume goes back to the run.
    jump = p.add("QNModelObjectAssetScreenJump", value("Name", "Bonus") + at(1090, 96) +
                 value("Pause Current World", "1"))
    section = p.section("Portal", world_screen,
                        [sky(), floor(-8, 140), floor(260, 1144), entry, exit_, path, carried, gate, logic,
                         thrown, jump], 1136)
    # Not a candidate before 6000 points of the run.
    sections = p.attributes["QNModelLevelSection"]
    sections[-1] = sections[-1][:-len("</dict>")] + value("Start Distance", "6000.000000") + "</dict>"
    bonus = p.screen("QNPScreenBonus", [
        p.image("Star", 568, 380, faces["coin"], scale=2),
        p.button("Resume", "kBackButton", 568, 240, faces["resume"], key=ord("R"), click=click)])
    p.link(world_node, "Bonus", p.node("QNNodeUI", bonus))
    return section
