/*
 * Supplies the class information of TestPainter, with no properties added.
 */
#include "TestPainters.h"

KX_CLASS_INFO(TestPainter) {}
