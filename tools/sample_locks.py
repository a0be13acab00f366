"""The sample's progress gates: a level-select screen reached from the main menu, with a second
level bought with coins and a carousel of characters (the second one for sale), and the game-over
screen that the HUD's observer opens when the last life is lost, showing the best scores.

Everything here is added after the rest of the project, so the ids of the existing models stay."""

import re

from make_sample import attr, kv


def _add_child(p, screen_id, child_id):
    """Appends a widget to a screen already written."""
    for cls, items in p.connections.items():
        for i, item in enumerate(items):
            if item.startswith("<dict>" + kv("id", screen_id)):
                items[i] = item.replace("</array>", "<string>%d</string></array>" % child_id, 1)
                return
    raise KeyError(screen_id)


def _section_id(p, name):
    for item in p.attributes["QNModelLevelSection"]:
        if attr("Name", kv("value", name)) in item:
            return int(re.search(r"<key>id</key><string>(\d+)</string>", item).group(1))
    raise KeyError(name)


def _best_label(p, name, score, x, y, font):
    body = (attr("Name", kv("value", name)) + attr("Action", kv("selectedStringValue", "kScoreVector")) +
            attr("Font", kv("selectedStringValue", font)) +
            attr("World", kv("selectedStringValue", "kCurrentWorld")) +
            attr("Score Type", kv("selectedStringValue", score)) +
            attr("Amount", kv("selectedStringValue", "kScoreBest")) +
            attr("Position", kv("value", "{%g,%g}" % (x, y))))
    return p.add("QNModelObjectLabel", body)


def _button_look(p, name, picture, x, y, scale):
    """A composite animation whose one image is a button face at (x, y) from its owner."""
    image = p.add("QNModelObjectImage", attr("Name", kv("value", name)) +
                  attr("Position", kv("value", "{%g,%g}" % (x, y))) +
                  attr("Scale", kv("value", "{%g,%g}" % (scale, scale))), attr("Image", kv("value", picture)))
    return p.add("QNModelAnimation", attr("Name", kv("value", name)) + kv("duration", "1.000000") +
                 kv("animationSpeed", "1.000000") + kv("looped", 1),
                 "<key>children</key><array><string>%d</string></array>" % image)


def add_locks(p, faces, font, click, menu_screen, menu, hud_screen, hud, world, world_screen):
    # A second character, sold for 30 coins: a red ball that runs like the first.
    p.add("QNModelAssetCharacter", attr("Name", kv("value", "Dasher")) +
                   attr("Collision Shape", p.circle(28)) +
                   attr("Purchase Method", kv("selectedStringValue", "kInGameCurrency")) +
                   attr("Price", kv("value", "30.000000")),
                   attr("Default Animation", kv("value", p.look("Dasher", faces["ball"]))))

    # The level select: level 1 is the world from its start; level 2 costs 10 coins and starts the
    # world at its guarded section. The carousel above chooses the character.
    selector = p.add("QNModelObjectCharacterSelector",
                     attr("Name", kv("value", "Characters")) + attr("Position", kv("value", "{568,430}")) +
                     # Its touch zone is 100 points times its scale: most of the screen's width.
                     attr("Scale", kv("value", "{8,2}")) + attr("Spread", kv("value", "160.000000")) +
                     attr("Label Name", kv("selectedStringValue", font)),
                     attr("Unlock Button", kv("value", _button_look(p, "Buy", faces["play"], 0, -110, 0.4))))
    level2 = p.add("QNModelObjectLockButton",
                   attr("Name", kv("value", "Level 2")) + attr("Action", kv("selectedStringValue", "kNoAction")) +
                   attr("Position", kv("value", "{768,200}")) + attr("Scale", kv("value", "{0.8,0.8}")) +
                   attr("Unlock", kv("selectedStringValue", "kInGameCurrency")) +
                   attr("Price", kv("value", "10.000000")) +
                   attr("Destination", kv("selectedStringValue", "kSceneDestination")) +
                   attr("World", kv("selectedStringValue", world_screen)) +
                   attr("Scene", kv("selectedStringValue", _section_id(p, "Guard"))),
                   attr("Image", kv("value", faces["play"])) + attr("Locked Image", kv("value", faces["locked"])) +
                   attr("Click Sound", kv("value", click)))
    levels_screen = p.screen("QNPScreenLevels", [
        selector,
        p.button("Level 1", "kNoAction", 368, 200, faces["play"], scale=0.8, click=click),
        level2,
        p.button("Back", "kBackButton", 568, 70, faces["back"], key=ord("B"), scale=0.6, click=click),
        p.image("Backdrop", 568, 320, faces["backdrop"], scale=4, depth=-10)])
    levels = p.node("QNNodeUI", levels_screen)
    _add_child(p, menu_screen, p.button("Levels", "kNoAction", 368, 100, faces["menu"], key=ord("L"), click=click))
    p.link(menu, "Levels", levels)
    p.link(levels, "Level 1", world)
    p.link(levels, "Level 2", world)

    # Game over: the HUD's observer opens the game-over screen over the world, with the best
    # distance, coins and points, a button to play again and one back to the menu.
    _add_child(p, hud_screen, p.add("QNModelObjectEventObserver", attr("Name", kv("value", "Game Over")) +
                                    attr("Event Type", kv("selectedStringValue", "kGameOver"))))
    over_screen = p.screen("QNPScreenGameOver", [
        _best_label(p, "Best Distance", "kScoreDistance", 568, 520, font),
        _best_label(p, "Best Coins", "kScoreCoins", 568, 460, font),
        _best_label(p, "Best Points", "kScorePoints", 568, 400, font),
        p.button("Play Again", "kRestartButton", 568, 280, faces["resume"], key=ord("R"), click=click),
        p.button("Menu", "kBackToButton", 568, 170, faces["menu"], back_to="QNPScreenMainMenu", click=click)])
    p.link(hud, "Game Over", p.node("QNNodeUI", over_screen))
