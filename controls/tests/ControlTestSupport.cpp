/*
 * Holds the one class-info definition of each shared test control.
 */
#include "ControlTestSupport.h"

KX_CLASS_INFO(TContentControl) {}
KX_CLASS_INFO(TDragControl) {}
