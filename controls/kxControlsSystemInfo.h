#pragma once
// The system parameters the library reads most, cached and refreshed when the system says they
// changed, with listeners told which parameter it was.

#include <vector>

#include "foundation/kxMessageWindow.h"
#include "platform/framework/Interfaces.h"
#include "platform/win/winuser.h"

class IqxSystemInfoListener {
  KX_INTERFACE(IqxSystemInfoListener, "{1FE57991-1CC4-42D3-AC7D-4DE7FFE963C9}")
  // AParameter: the SPI_SET... code that changed.
  virtual void SystemInfoChanged(int AParameter) = 0;

protected:
  virtual ~IqxSystemInfoListener() = default;
};

class TqxSystemInfo : public TkxMessageWindow {
  KX_CLASS(TqxSystemInfo, TkxMessageWindow)
  TqxSystemInfo();
  ~TqxSystemInfo() override;

  void AddListener(IqxSystemInfoListener* AListener);
  void RemoveListener(IqxSystemInfoListener* AListener);
  // SystemParametersInfoW with the sizes the parameter's record needs set first.
  bool GetParameter(UINT AParameter, void* AValue);

  bool GetIsDropShadow() const { return FIsDropShadow != FALSE; }
  const NONCLIENTMETRICSW& GetNonClientMetrics() const { return FNonClientMetrics; }
  bool GetIsRemoteSession() const;

protected:
  void WndProc(TMessage& AMessage) override;

private:
  void UpdateDropShadow();
  void UpdateNonClientMetrics();

  BOOL FIsDropShadow = FALSE;
  std::vector<IqxSystemInfoListener*> FListeners;
  NONCLIENTMETRICSW FNonClientMetrics{};
};
