#include "platform/framework/Component.h"
void TComponent::ReadState(TReader*) {}
void TComponent::WriteState(TWriter*) {}
