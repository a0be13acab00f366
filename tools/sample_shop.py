"""The sample game's shop: a screen reached from the main menu where coins buy shields, and a
button on the world's HUD that spends them.

Called from make_sample.main(): add_shop() before the main menu and the HUD are made (their button
lists take the two buttons it returns), link_shop() once the menu's navigation node exists.
"""
from make_sample import attr, kv


class Shop:
    """What the main script wires in: the menu's entry, the HUD's button and the shop's node."""

    def __init__(self, menu_button, hud_button, node):
        self.menu_button = menu_button
        self.hud_button = hud_button
        self.node = node


def add_shop(p, faces, sounds):
    # The shield sold here makes the runner invincible for four seconds, like the one lying in the
    # "Guard" section; it is an asset of its own, so the shop can be read on its own.
    shield = p.powerup("Bought Shield", "kPowerupInvincibility", p.circle(22),
                       p.look("Bought Shield", faces["shield"]), sounds["pickup"], duration=4)
    selection = attr("Powerup Selection", kv("selectedStringValue", shield))

    # The purchase button: 10 coins of the game-wide total buy one shield for the inventory; it
    # rings with the pickup sound when the sale goes through.
    buy = p.add("QNModelObjectButtonPurchase",
                attr("Name", kv("value", "Buy Shield")) + selection +
                attr("Purchase Method", kv("selectedStringValue", "kInGameCurrency")) +
                attr("Price", kv("value", "10.000000")) + attr("Quantity", kv("value", "1.000000")) +
                attr("Position", kv("value", "{568,360}")) + attr("Scale", kv("value", "{2,2}")),
                attr("Image", kv("value", faces["shield"])) +
                attr("Purchase Complete", kv("value", sounds["pickup"])))
    back = p.button("Back", "kBackButton", 568, 200, faces["back"], key=ord("B"), click=sounds["click"])
    shop_screen = p.screen("QNPScreenShop", [buy, back,
                                             p.image("Backdrop", 568, 320, faces["backdrop"], scale=4, depth=-10)])

    # The HUD's powerup button, key I: each tap drops one shield of the inventory on the runner.
    # Its count sits above it; an empty inventory refills by one every five minutes up to one.
    use = p.add("QNModelObjectButtonPowerup",
                attr("Name", kv("value", "Use Shield")) + selection +
                attr("Max Refill", kv("value", "1.000000")) + attr("Refill Timeout", kv("value", "5.000000")) +
                attr("Label Offset", kv("value", "{0,20}")) +
                attr("Keyboard Key", kv("value", ord("I"))) +
                attr("Position", kv("value", "{1016,200}")) + attr("Scale", kv("value", "{1.5,1.5}")),
                attr("Image", kv("value", faces["shield"])))

    # The main menu's entry, below the others; its Name is the menu node's output to the shop.
    entry = p.button("Shop", "kNoAction", 768, 100, faces["shield"], scale=1.5, click=sounds["click"])
    return Shop(entry, use, p.node("QNNodeUI", shop_screen))


def link_shop(p, menu_node, shop):
    p.link(menu_node, "Shop", shop.node)
