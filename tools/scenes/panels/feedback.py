"""The menu's feedback panel and the share service's configuration.

build() gives the panel "FeedbackPanel" (closed at first; the menu's feedback
button opens it in place of the main screen), made to sit under "FrontCanvas".
service() gives the root object "FeedbackMoreGamesGenericShareManager"
with the game's store, developer, privacy and share values.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from ui_kit import STYLE, call, button, image_c, label, obj, rect, stretch  # noqa: E402

PACKAGE_NAME = "com.quillmarsh.dunmoravel"
DEVELOPER_PAGE = "https://play.google.com/store/apps/dev?id=quillmarsh"
PRIVACY_POLICY = "https://quillmarsh.example/privacy"
STORE_PAGE = "https://play.google.com/store/apps/details?id=" + PACKAGE_NAME
SHARE_TITLE = "Dunmoravel"
SHARE_SUBJECT = "Dunmoravel - off-road cargo trucking"
SHARE_MESSAGE = ("I'm hauling cargo over the mountain roads of Dunmoravel. Think you can keep the load "
                 "on the trailer? Get it here: " + STORE_PAGE)

# (name, caption, line under it, handler, colour, caption colour)
ACTIONS = [
    ("RateUsButton", "RATE US", "A REVIEW IN THE STORE HELPS US", "GiveFeedback", STYLE["accent"],
     [0.10, 0.08, 0.02, 1.0]),
    ("MoreGamesButton", "MORE GAMES", "OTHER GAMES BY OUR STUDIO", "OnMoreGamesClick", STYLE["button"], None),
    ("ShareButton", "SHARE", "A MESSAGE FOR YOUR FRIENDS", "OpenGenericShare", STYLE["button"], None),
    ("MailUsButton", "MAIL US", "IDEAS, BUGS, QUESTIONS", "OpenMail", STYLE["button"], None),
    ("PrivacyPolicyButton", "PRIVACY POLICY", "HOW WE HANDLE YOUR DATA", "OpenPrivacy", STYLE["button"], None),
]


def _action(name, caption, line, handler, color, text_color, pos):
    kids = [label("Line", rect((0, 0), (1, 0), (0, 24), (-20, 28)), line, STYLE["font_small"] - 2,
                  text_color or STYLE["text_dim"])]
    b = button(name, rect((0.5, 0.5), pos=pos, size=(360, 120)), None, [call(handler)], color=color, children=kids)
    b["children"].insert(0, label("Text", rect((0, 0.5), (1, 1), (0, -4), (-20, -8)), caption, 32,
                                  text_color or STYLE["button_text"], bold=True))
    return b


def build():
    """The panel "FeedbackPanel", closed."""
    spots = [(-380, 90), (0, 90), (380, 90), (-190, -60), (190, -60)]
    actions = [_action(*a, pos=p) for a, p in zip(ACTIONS, spots)]
    window = obj("Window", [rect((0.5, 0.5), pos=(0, -10), size=(1180, 480)), image_c(STYLE["panel"]),
                            {"type": "Outline", "effectColor": list(STYLE["accent"]), "effectDistance": [2, -2]}], [
        obj("Stripe", [rect((0, 1), (1, 1), (0, -4), (0, 8)), image_c(STYLE["accent"], raycast=False)]),
        label("Title", rect((0.5, 1), pos=(0, -56), size=(800, 56)), "FEEDBACK", STYLE["font_title"] + 4,
              STYLE["accent"], bold=True),
        label("Subtitle", rect((0.5, 1), pos=(0, -100), size=(900, 30)),
              "ENJOYING DUNMORAVEL? TELL US, AND TELL YOUR FRIENDS", STYLE["font_small"], STYLE["text_dim"]),
        obj("Actions", [rect((0.5, 0.5), pos=(0, -50), size=(1140, 330))], actions),
    ])
    back = button("BackButton", rect((0, 1), pos=(110, -54), size=(180, 64)), "BACK", [call("BackFrom", "Feedback")],
                  text_size=28)
    return obj("FeedbackPanel", [stretch(), image_c([0.05, 0.06, 0.08, 0.82])], [window, back], active=False)


def service():
    """The root object "FeedbackMoreGamesGenericShareManager" with the game's values."""
    return obj("FeedbackMoreGamesGenericShareManager", [{
        "type": "FeedbackMoreGamesGenericShareManager",
        "FeedbackAndroidPackageName": PACKAGE_NAME,
        "DeveloperPageLinkAndroid": DEVELOPER_PAGE,
        "PrivacyPolicyWebLink": PRIVACY_POLICY,
        "GameTitleAndroid": SHARE_TITLE,
        "GameSubjectAndroid": SHARE_SUBJECT,
        "GameMessageToShareAndroid": SHARE_MESSAGE,
    }])
