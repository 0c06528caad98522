"""The billboard picture in the menu scene: the settings panel's "Billboard"
section, the picker objects at the scene's root, and two billboards on posts
in the menu's yard.

billboard_section()  children of the "Billboard" section: a framed preview of
                     the billboard picture (CustomBillboardImage on a UI
                     image), the "CHOOSE PICTURE" button that opens the
                     picker, and a short explanation.
picker_objects()     root objects: "GalleryPicker" (the gallery picker every
                     picture user refers to) and "ProfilePicturePicker" (the
                     profile's gallery picture; the driver-picture chooser's
                     gallery button calls its OnPressShowProfilePicker).
stage_billboards()   two world billboards at x = -8 / +8, z = -12, facing +z.
profile_gallery_button(name, rect)
                     the driver-picture chooser's "FROM GALLERY" button,
                     which opens the picker for the profile.

References to the picker and the menu controller are root paths
("GalleryPicker", "MenuController"); the rest are "@./" paths that
ui_kit.resolve_paths() completes.
"""

from ui_kit import CONTROLLER, STYLE, button, call, image_c, label, obj, panel, rect, stretch

PICKER = "GalleryPicker"
PROFILE_PICKER = "ProfilePicturePicker"

# The preview's box: 16:9, the shape of the world boards' faces.
PREVIEW_SIZE = (448, 252)


def _billboard_image(picker=PICKER):
    return {"type": "CustomBillboardImage", "imagePicker": picker}


def billboard_section():
    """The "Billboard" section's children, laid out by fractions of the section.

    The preview starts clear (alpha 0) so that the placeholder text behind it
    shows; CustomBillboardImage makes it opaque when it shows a picture.
    """
    preview = obj("BillboardPreview", [
        rect(size=PREVIEW_SIZE),
        image_c([1, 1, 1, 0], raycast=False),
        _billboard_image(),
    ])
    frame = panel("BillboardFrame", rect((0.5, 1.0), pos=(0, 22), size=(PREVIEW_SIZE[0] + 16, PREVIEW_SIZE[1] + 16),
                                         pivot=(0.5, 0.0)),
                  children=[
                      label("Placeholder", stretch(24), "NO PICTURE CHOSEN YET", STYLE["font_small"],
                            STYLE["text_dim"]),
                      preview,
                  ],
                  color=STYLE["panel_light"], outline=True)
    choose = button("ChoosePictureButton", rect((0.33, 0.12), size=(320, STYLE["button_height"])), "CHOOSE PICTURE",
                    [call("OnPressShowBillboardPicker", target="@./BillboardFrame/BillboardPreview",
                          type_="CustomBillboardImage")],
                    color=STYLE["accent_dark"], children=[frame])
    explain = label("BillboardHelp", rect((0.77, 0.55), size=(380, 300)),
                    "PUT A PICTURE OF YOUR OWN ON THE BILLBOARDS IN THE YARD AND ALONG THE ROADS.\n\n"
                    "PICK ONE FROM YOUR PICTURES: IT IS FITTED TO 1024 PIXELS AND KEPT WITH YOUR SAVE.",
                    STYLE["font_small"], STYLE["text"])
    return [choose, explain]


def picker_objects():
    """The root objects of the picker and the profile's gallery picture."""
    return [
        obj(PICKER, [{"type": "GalleryPicker"}]),
        obj(PROFILE_PICKER, [{"type": "ProfilePicturePicker", "imagePicker": PICKER,
                              "menuController": CONTROLLER}]),
    ]


def profile_gallery_button(name, rect_c):
    """The gallery button of the driver-picture chooser."""
    return button(name, rect_c, "FROM GALLERY",
                  [call("OnPressShowProfilePicker", target=PROFILE_PICKER, type_="ProfilePicturePicker")],
                  color=STYLE["accent_dark"])


def _mesh(name, shape, color, position):
    return obj(name, [{"type": "MeshRenderer", "mesh": shape, "material": {"color": list(color)}}],
               position=list(position))


def _stage_billboard(name, x, z):
    """A 4 x 2.5 m picture face on a framed board, 2.9 m up on two posts."""
    face_y = 4.3
    post = [0.32, 0.33, 0.36, 1.0]
    board = [0.10, 0.12, 0.16, 1.0]
    return obj(name, [], children=[
        _mesh("PostLeft", {"cylinder": [0.12, 4.4]}, post, (-1.7, 2.2, -0.12)),
        _mesh("PostRight", {"cylinder": [0.12, 4.4]}, post, (1.7, 2.2, -0.12)),
        _mesh("Board", {"box": [4.4, 2.9, 0.14]}, board, (0, face_y, -0.08)),
        _mesh("TopTrim", {"box": [4.6, 0.14, 0.22]}, STYLE["accent"], (0, face_y + 1.5, -0.08)),
        _mesh("BottomTrim", {"box": [4.6, 0.14, 0.22]}, STYLE["accent"], (0, face_y - 1.5, -0.08)),
        # Before a picture is chosen the face shows the yard's own amber panel.
        _mesh("Face", {"box": [4.0, 2.5, 0.02]}, STYLE["accent_dark"], (0, face_y, 0.0)),
        obj("Picture", [{"type": "SpriteRenderer"},
                        {"type": "CustomBillboardImage", "imagePicker": PICKER, "worldSize": [4.0, 2.5]}],
            position=[0, face_y, 0.03]),
    ], position=[x, 0, z])


def stage_billboards():
    """Two billboards in the menu's yard, one each side, facing +z."""
    return [_stage_billboard("Billboard (1)", -8.0, -12.0), _stage_billboard("Billboard (2)", 8.0, -12.0)]
