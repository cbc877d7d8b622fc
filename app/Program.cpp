#include "app/Program.h"

#include <optional>

#include "app/Main.h"
#include "app/Unit1.h"
#include "bars/qxBarUnits.h"
#include "controls/kxAccessibility.h"
#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "controls/kxStyles.h"
#include "controls/qxCustomHint.h"
#include "controls/qxScreenTip.h"
#include "editors/kxCheckBox.h"
#include "editors/kxComboBox.h"
#include "editors/kxContainer.h"
#include "editors/kxDataConsts.h"
#include "editors/kxDataStorage.h"
#include "editors/kxEdit.h"
#include "editors/kxEditConsts.h"
#include "editors/kxEditPaintUtils.h"
#include "editors/kxFilterControlStrs.h"
#include "editors/kxMaskEdit.h"
#include "editors/kxPopupEdit.h"
#include "editors/kxSpinEdit.h"
#include "editors/kxTextEdit.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/kxDWMApi.h"
#include "foundation/kxDateUtils.h"
#include "foundation/kxDrawTextUtils.h"
#include "foundation/kxFormats.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxFading.h"
#include "foundation/qxGDIPlusClasses.h"
#include "foundation/qxHooks.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "gauge/GDIPFill.h"
#include "gauge/OrbGDIP.h"
#include "pagecontrol/kxPCConsts.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "platform/framework/ComObj.h"
#include "skins/kxPCSkinPainter.h"
#include "skins/qxSkinBlack.h"
#include "skins/qxSkinMirkalonStyle.h"
#include "skins/qxSkinsCore.h"
#include "skins/qxSkinsForm.h"

namespace {

std::optional<TqxUnitsScope> program_units;

// The framework's unit that chains the COM start-up, which the application object's Initialize runs.
const TqxUnit ComObjUnit = {u"ComObj", &InitializeComObjUnit, &FinalizeComObjUnit};

} // namespace

// The framework's units first, then the layers' units interleaved: the root look-and-feel must
// stand before any control asks it (without it the skin controller's skin name goes nowhere), the
// string products register in their fixed order (the data filter's after the editors', the filter
// control's after that and the page control's after both, the bars' last), the bars' units start
// after the screen tips (the last of them makes every go-to dialog of a page control a bar menu),
// and the spin editor after them, just before the gauge layer. The skin "Black" registers once
// the editors can paint, the skinned window engine starts after the text editor, the skinned tab
// painter after the standard tab painters (so that it is found first for the default style), and
// the skin "MirkalonStyle" registers last of all.
const TqxUnitTable& ProgramUnits() {
  // clang-format off
  static const TqxUnitTable table = [] {
    TqxUnitTable units = {
      &ComObjUnit,                 &qxCoreUnit,               &kxClassesUnit,
      &qxUxThemeUnit,              &qxThemeManagerUnit,       &qxOffice11Unit,
      &kxGraphicsUnit,             &kxDrawTextUtilsUnit,      &kxGeometryUnit,
      &kxLookAndFeelPaintersUnit,  &qxGDIPlusAPIUnit,         &qxGDIPlusClassesUnit,
      &qxSkinsCoreUnit,            &kxLookAndFeelsUnit,       &kxLibraryStrsUnit,
      &kxDWMApiUnit,               &kxDateUtilsUnit,          &kxFormatsUnit,
      &kxControlsUnit,             &qxHooksUnit,              &kxDataConstsUnit,
      &kxEditConstsUnit,           &kxContainerUnit,          &kxDataStorageUnit,
      &kxEditPaintUtilsUnit,       &kxEditUnit,               &qxSkinBlackUnit,
      &kxFilterConstsUnit,         &kxFilterControlStrsUnit,  &kxTextEditUnit,
      &qxSkinsFormUnit,            &kxMaskEditUnit,           &kxComboBoxUnit,
      &kxCheckBoxUnit,             &qxCustomHintUnit,         &kxPCConstsUnit,
      &kxPCPaintersFactoryUnit,    &kxPCPaintersUnit,         &kxPCSkinPainterUnit,
      &kxStylesUnit,               &qxFadingUnit,             &kxAccessibilityUnit,
      &qxScreenTipUnit,
    };
    units.insert(units.end(), qxBarUnits().begin(), qxBarUnits().end());
    units.insert(units.end(), {&kxSpinEditUnit, &OrbGDIPUnit, &GDIPFillUnit, &qxSkinMirkalonStyleUnit});
    return units;
  }();
  // clang-format on
  return table;
}

void StartProgram() {
  if (!program_units) program_units.emplace(ProgramUnits());
  try {
    Application->Initialize();
    Application->CreateForm(frm_main);
    Application->CreateForm(Form1);
  } catch (...) {
    try {
      EndProgram();
    } catch (...) {
      // The start-up's failure is the one to report.
    }
    throw;
  }
}

void EndProgram() {
  try {
    DoneApplication();
  } catch (...) {
    program_units.reset();
    throw;
  }
  program_units.reset();
}
