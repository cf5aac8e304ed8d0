#pragma once

// Shared state holders ("providers"). Declare them at namespace scope; their values live in the
// ProviderContainer the application owns (tests make their own):
//
//   QCoro::Task<QList<QJsonObject>> loadBoards(Ref ref); // a free coroutine, Ref by value
//   inline const FutureProvider<QList<QJsonObject>> boardListProvider{"boardList", &loadBoards,
//                                                                     AutoDispose};
//   inline const StateProvider<QString> searchQueryProvider{"searchQuery",
//                                                           [](Ref &) { return QString(); }};
//   QCoro::Task<QJsonArray> loadBoardMembers(Ref ref, QString boardId);
//   inline const Family<FutureProvider<QJsonArray>, QString> boardMembersProvider{
//       "boardMembers", &loadBoardMembers};
//   inline const NotifierProvider<SelectedBoardNotifier> selectedBoardIdProvider{
//       "selectedBoardId"};
//
// A screen watches with itself as context, handlers read, writers invalidate:
//
//   container.watch(boardListProvider, this, [this](const AsyncValue<QList<QJsonObject>> &boards) {
//       showBoards(boards);
//   });
//   container.set(searchQueryProvider, text.trimmed().toLower());
//   container.invalidate(boardMembersProvider(boardId));
//   const auto boards = co_await container.refresh(boardListProvider);
#include "platform/state/async_value.h"
#include "platform/state/family.h"
#include "platform/state/future_provider.h"
#include "platform/state/lifetime.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_disposed_error.h"
#include "platform/state/ref.h"
#include "platform/state/state_provider.h"
#include "platform/state/subscription.h"
