#pragma once
// Small types of the bar windows: why a chain of open bars closes, the bar's mark, its hot state,
// its kind, its state flags and its behaviour options.

#include "platform/framework/Sets.h"
#include "platform/framework/TypInfo.h"

KX_ENUM(TqxBarCloseUpReason, bcrUnknown, bcrCancel, bcrEnter, bcrEscape);
KX_ENUM(TqxBarMarkState, msNone, msSelected, msPressed);
// The buttons of a maximized MDI child on the main menu bar.
KX_ENUM(TqxBarMDIButton, mdibMinimize, mdibRestore, mdibClose);
KX_ENUM(TqxBarViewState, bvsNormal, bvsHot);
KX_ENUM(TqxBarKind, bkBarControl, bkBarQuickControl, bkSubMenu);
using TqxBarKinds = TSet<TqxBarKind>;
KX_ENUM(TqxBarState, bsCreatingControls, bsDestroyingControls, bsDestroyingWindow, bsDestroying, bsDestroyed,
        bsHideAll, bsPaintItem, bsRepaintBar, bsUpdatingCanvasFont);
using TqxBarStates = TSet<TqxBarState>;
KX_ENUM(TqxBarBehaviorOption, bboAllowDetach, bboAllowSelectWindowItemsWithoutFocusing,
        bboExtendItemWhenAlignedToClient, bboItemCustomizePopup, bboMouseCantUnselectNavigationItem,
        bboSubMenuCaptureMouse, bboUnmoved, bboAllowShowHints, bboNeedsFocusWhenActive);
using TqxBarBehaviorOptions = TSet<TqxBarBehaviorOption>;
KX_ENUM(TqxBarDockingStyle, dsNone, dsLeft, dsTop, dsRight, dsBottom);
using TqxBarDockingStyles = TSet<TqxBarDockingStyle>;
