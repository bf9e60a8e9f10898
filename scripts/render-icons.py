#!/usr/bin/env python3
"""Renders the programs' scalable icons into the PNG sizes of the hicolor icon theme.

    scripts/render-icons.py

Reads packaging/icons/<program>.svg and writes packaging/icons/hicolor/<n>x<n>/apps/<program>.png,
which are kept in the tree, so that a build needs no SVG renderer. Run it again after an SVG
changes. It draws with librsvg and cairo (the runtime libraries, through ctypes), which a
desktop system has installed already.
"""
import ctypes
import ctypes.util
import pathlib
import sys

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICONS = pathlib.Path(__file__).resolve().parent.parent / "packaging" / "icons"
CAIRO_FORMAT_ARGB32 = 0


class Rectangle(ctypes.Structure):
    _fields_ = [(name, ctypes.c_double) for name in ("x", "y", "width", "height")]


class GError(ctypes.Structure):
    _fields_ = [("domain", ctypes.c_uint32), ("code", ctypes.c_int), ("message", ctypes.c_char_p)]


def library(name, soname):
    found = ctypes.util.find_library(name) or soname
    try:
        return ctypes.CDLL(found)
    except OSError:
        sys.exit(f"render-icons: {soname} is not installed")


def main():
    rsvg = library("rsvg-2", "librsvg-2.so.2")
    cairo = library("cairo", "libcairo.so.2")
    rsvg.rsvg_handle_new_from_file.restype = ctypes.c_void_p
    rsvg.rsvg_handle_new_from_file.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.POINTER(GError))]
    rsvg.rsvg_handle_render_document.restype = ctypes.c_int
    rsvg.rsvg_handle_render_document.argtypes = [ctypes.c_void_p, ctypes.c_void_p,
                                                 ctypes.POINTER(Rectangle),
                                                 ctypes.POINTER(ctypes.POINTER(GError))]
    cairo.cairo_image_surface_create.restype = ctypes.c_void_p
    cairo.cairo_image_surface_create.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int]
    cairo.cairo_create.restype = ctypes.c_void_p
    cairo.cairo_create.argtypes = [ctypes.c_void_p]
    cairo.cairo_surface_write_to_png.restype = ctypes.c_int
    cairo.cairo_surface_write_to_png.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    cairo.cairo_destroy.argtypes = [ctypes.c_void_p]
    cairo.cairo_surface_destroy.argtypes = [ctypes.c_void_p]
    gobject = library("gobject-2.0", "libgobject-2.0.so.0")
    gobject.g_object_unref.argtypes = [ctypes.c_void_p]

    svgs = sorted(ICONS.glob("*.svg"))
    if not svgs:
        sys.exit(f"render-icons: no SVG icons in {ICONS}")
    for svg in svgs:
        error = ctypes.POINTER(GError)()
        handle = rsvg.rsvg_handle_new_from_file(str(svg).encode(), ctypes.byref(error))
        if not handle:
            sys.exit(f"render-icons: {svg}: {error.contents.message.decode()}")
        for size in SIZES:
            surface = cairo.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size)
            context = cairo.cairo_create(surface)
            viewport = Rectangle(0, 0, size, size)
            if not rsvg.rsvg_handle_render_document(handle, context, ctypes.byref(viewport),
                                                    ctypes.byref(error)):
                sys.exit(f"render-icons: {svg}: {error.contents.message.decode()}")
            out = ICONS / "hicolor" / f"{size}x{size}" / "apps" / f"{svg.stem}.png"
            out.parent.mkdir(parents=True, exist_ok=True)
            # Written beside and renamed, so an interrupted run leaves no half picture.
            partial = out.with_suffix(".png.part")
            if cairo.cairo_surface_write_to_png(surface, str(partial).encode()) != 0:
                sys.exit(f"render-icons: cannot write {partial}")
            partial.replace(out)
            cairo.cairo_destroy(context)
            cairo.cairo_surface_destroy(surface)
            print(out.relative_to(ICONS.parent.parent))
        gobject.g_object_unref(handle)


if __name__ == "__main__":
    main()
