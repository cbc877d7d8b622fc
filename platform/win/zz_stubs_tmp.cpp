/*
 * Both window procedures hand every message, unchanged, to DefWindowProcW and return its result.
 */
#include "platform/win/controls.h"
namespace kx::win::detail {
LRESULT combobox_proc(HWND a, UINT b, WPARAM c, LPARAM d) { return DefWindowProcW(a, b, c, d); }
LRESULT header_proc(HWND a, UINT b, WPARAM c, LPARAM d) { return DefWindowProcW(a, b, c, d); }
}
