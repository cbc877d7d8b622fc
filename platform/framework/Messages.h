#pragma once
// The message record every window message travels in through TObject::Dispatch. Records of
// particular messages share its layout: the message number first.

#include "platform/rtl/windef.h"

struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};
