#pragma once
// The whole run-time library in one include.

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Variant.h"
#include "platform/rtl/winnls.h"
