/*
 * Supplies the class information for the label item and nothing else.
 */
#include "bars/qxBarLabel.h"

KX_CLASS_INFO(TqxBarLabel) {}
