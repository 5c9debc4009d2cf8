# The sizes of the application icon, in pixels square: the one list that the
# build, the backends and anyone who keeps generated icon files use.
#   RINGVAKA_ICON_SIZES          every size rendered from ringvaka.svg as a PNG
#                                (ringvaka-N.png): 16 to 48 and their 2x forms
#                                for the tray, the window icons and the status
#                                pictures at every density, up to 256; the
#                                installed icon theme takes the same sizes
#   RINGVAKA_ICON_PALETTE_SIZES  the classic 256-colour images (PNG and .ico)
#   RINGVAKA_ICON_TRUECOLOUR_ICO the 32-bit images the .ico holds beside them,
#                                the classic sizes included (the system takes
#                                these on a screen of more than 256 colours)
set(RINGVAKA_ICON_SIZES 16 24 32 48 64 96 128 256)
set(RINGVAKA_ICON_PALETTE_SIZES 48 32 16)
set(RINGVAKA_ICON_TRUECOLOUR_ICO 16 24 32 48 64 256)

# The files the build makes from ringvaka.svg with rsvg-convert and
# ImageMagick, by name. They are also kept in assets/generated/, so that a
# build without those tools (Visual Studio on a bare Windows machine) uses
# them as they are; `--target ringvaka_icons_update` renews them.
set(RINGVAKA_GENERATED_ICON_FILES ringvaka.ico)
foreach(_size ${RINGVAKA_ICON_SIZES})
  list(APPEND RINGVAKA_GENERATED_ICON_FILES ringvaka-${_size}.png)
endforeach()
