/*
 * Registers the share manager and the notice card with the type registry, in one call.
 */
#include "game/custom/custom_types.h"
#include "game/custom/feedback_share.h"
#include "game/custom/feedback_share_notice.h"

namespace dm::game {
void RegisterShareTypes() {
  TypeRegistry::Instance().Register<FeedbackMoreGamesGenericShareManager>();
  TypeRegistry::Instance().Register<ShareNoticeCard>();
}
}  // namespace dm::game
