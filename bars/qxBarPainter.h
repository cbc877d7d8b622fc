#pragma once
// The bar painters as the manager makes them: one per style, made again whenever the style, the
// look-and-feel or the visual styles change. A painter keeps the skin painter it was made with
// (null without a skin).

#include "controls/kxLookAndFeelPainters.h"
#include "foundation/qxCoreClasses.h"

class TqxBarPainter : public TkxIUnknownObject {
  KX_CLASS(TqxBarPainter, TkxIUnknownObject)
  using TCreateArgs = std::tuple<TkxCustomLookAndFeelPainter*>;
  explicit TqxBarPainter(TkxCustomLookAndFeelPainter* ASkinPainter) : FSkinPainter(ASkinPainter) {}
  TkxCustomLookAndFeelPainter* GetSkinPainter() const { return FSkinPainter; }

private:
  TkxCustomLookAndFeelPainter* FSkinPainter;
};
using TqxBarPainterClass = TClassOf<TqxBarPainter>;

class TqxBarStandardPainter : public TqxBarPainter {
  KX_CLASS(TqxBarStandardPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
};

class TqxBarEnhancedPainter : public TqxBarStandardPainter {
  KX_CLASS(TqxBarEnhancedPainter, TqxBarStandardPainter)
  using TqxBarStandardPainter::TqxBarStandardPainter;
};

class TqxBarFlatPainter : public TqxBarPainter {
  KX_CLASS(TqxBarFlatPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
};

class TqxBarOffice11Painter : public TqxBarFlatPainter {
  KX_CLASS(TqxBarOffice11Painter, TqxBarFlatPainter)
  using TqxBarFlatPainter::TqxBarFlatPainter;
};

class TqxBarXPPainter : public TqxBarPainter {
  KX_CLASS(TqxBarXPPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
};
