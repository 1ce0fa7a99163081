/* The floor of a start on the program's own libraries: the least any program that shows a
 * window with a line of text through xcb, fontconfig and cairo can cost. It connects, matches
 * one font as the program's first font is matched, draws one line of text into an image the
 * size of the main window's client area, puts the image into the window and maps it; then it
 * sleeps in the X connection until the server goes away or it is ended.
 *
 *   floor_probe
 *
 * scripts/measure --floor times it beside the program in the same run. Exit status: 0 when the
 * server closes the connection, 1 when there is no server or no font.
 */
#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 354, kHeight = 190, kPixels = 11 };

/* The program's dialog font, "MS Sans Serif" of 8 points at 96 pixels per inch, as it asks. */
static FcPattern* match_font(void)
{
    FcPattern* query = FcPatternCreate();
    if (!query)
        return NULL;
    FcPatternAddString(query, FC_FAMILY, (FcChar8 const*)"MS Sans Serif");
    FcPatternAddString(query, FC_FAMILY, (FcChar8 const*)"sans-serif");
    FcPatternAddDouble(query, FC_PIXEL_SIZE, kPixels);
    FcConfigSubstitute(NULL, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(NULL, query, &result);
    FcPatternDestroy(query);
    return match;
}

static cairo_surface_t* draw_text(FcPattern* font)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, kPixels);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 15, 30);
    cairo_show_text(cr, "Chromoring v1.0 test");
    cairo_destroy(cr);
    cairo_font_face_destroy(face);
    cairo_surface_flush(image);
    return image;
}

/* The image goes into a pixmap that is the window's background, so the server shows it the
 * moment the window maps. In bands of rows, as one request may not hold the whole image. */
static void put_image(xcb_connection_t* c, xcb_drawable_t pixmap, xcb_gcontext_t gc, uint8_t depth,
                      cairo_surface_t* image)
{
    int const stride = cairo_image_surface_get_stride(image);
    uint8_t const* data = cairo_image_surface_get_data(image);
    uint32_t const most = xcb_get_maximum_request_length(c) * 4 - 64;
    int rows = (int)(most / (uint32_t)stride);
    if (rows < 1)
        rows = 1;
    for (int y = 0; y < kHeight; y += rows) {
        int const n = y + rows > kHeight ? kHeight - y : rows;
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, kWidth, (uint16_t)n, 0, (int16_t)y, 0, depth,
                      (uint32_t)(n * stride), data + (size_t)y * (size_t)stride);
    }
}

int main(void)
{
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "floor_probe: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    FcPattern* font = match_font();
    if (!font) {
        fprintf(stderr, "floor_probe: no font matches\n");
        return 1;
    }
    cairo_surface_t* image = draw_text(font);

    xcb_pixmap_t const pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, kWidth, kHeight);
    xcb_gcontext_t const gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, NULL);
    put_image(c, pixmap, gc, screen->root_depth, image);

    xcb_window_t const window = xcb_generate_id(c);
    uint32_t const values[] = {pixmap, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                      values);
    char const title[] = "floor probe";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1,
                        title);
    xcb_map_window(c, window);
    xcb_flush(c);

    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c)))
        free(event);

    cairo_surface_destroy(image);
    FcPatternDestroy(font);
    xcb_disconnect(c);
    return 0;
}
