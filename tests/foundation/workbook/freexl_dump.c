/* Reads an Excel 97 workbook with FreeXL and prints its sheets as JSON, so
   that tests can check workbooks against a reader that is not ours:
   {"sheets": [{"name": "...", "rows": [["N:1.5", "T:text", "D:2025-03-14", ""], ...]}]}
   Cells: "" empty, "N:" number (%.17g), "T:" text, "D:" date, "DT:" date and
   time, "TM:" time (FreeXL's own texts). Exit code 2 when the file cannot be
   read, with FreeXL's error code on stderr. */
#include <freexl.h>

#include <stdio.h>

static void put_json_text(const char *prefix, const char *s)
{
    putchar('"');
    fputs(prefix, stdout);
    for (const unsigned char *p = (const unsigned char *)s; *p; ++p) {
        if (*p == '"' || *p == '\\')
            printf("\\%c", *p);
        else if (*p < 0x20)
            printf("\\u%04x", *p);
        else
            putchar(*p);
    }
    putchar('"');
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: freexl_dump file.xls\n");
        return 1;
    }
    const void *handle = NULL;
    int rc = freexl_open(argv[1], &handle);
    if (rc != FREEXL_OK) {
        fprintf(stderr, "freexl_open: %d\n", rc);
        freexl_close(handle);
        return 2;
    }
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    printf("{\"sheets\": [");
    for (unsigned int s = 0; s < sheets; ++s) {
        const char *name = "";
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(handle, (unsigned short)s, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle, (unsigned short)s) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
            fprintf(stderr, "sheet %u cannot be read\n", s);
            freexl_close(handle);
            return 2;
        }
        printf("%s{\"name\": ", s ? ", " : "");
        put_json_text("", name);
        printf(", \"rows\": [");
        for (unsigned int r = 0; r < rows; ++r) {
            printf("%s[", r ? ",\n" : "\n");
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (c)
                    putchar(',');
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                    fprintf(stderr, "cell %u,%u cannot be read\n", r, c);
                    freexl_close(handle);
                    return 2;
                }
                switch (v.type) {
                case FREEXL_CELL_INT: printf("\"N:%d\"", v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: printf("\"N:%.17g\"", v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: put_json_text("T:", v.value.text_value); break;
                case FREEXL_CELL_DATE: put_json_text("D:", v.value.text_value); break;
                case FREEXL_CELL_DATETIME: put_json_text("DT:", v.value.text_value); break;
                case FREEXL_CELL_TIME: put_json_text("TM:", v.value.text_value); break;
                default: printf("\"\""); break;
                }
            }
            putchar(']');
        }
        printf("]}");
    }
    printf("]}\n");
    freexl_close(handle);
    return 0;
}
