// A second floor, without Qt: cairo writes one A4 page of a PDF with one line in Liberation Mono.
#include <cairo-pdf.h>
#include <cairo.h>

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    cairo_surface_t* surface = cairo_pdf_surface_create(argv[1], 595.28, 841.89);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Liberation Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_move_to(cr, 72, 72);
    cairo_show_text(cr, "ERGEBNIS: 150 von 254 richtig (= 59.06%).");
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool bOk = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return bOk ? 0 : 1;
}
