/*
 * Defines the class information that StyledPainter's declaration in the header calls for.
 */
#include "PainterTestSupport.h"

namespace painters_test {
KX_CLASS_INFO(StyledPainter) {}
} // namespace painters_test
