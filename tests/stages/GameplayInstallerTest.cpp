/*
 * Checks which cancellation token a stage's services receive when one token source serves
 * successive stages. The scene container gets a session token and the installer, then a
 * sub-container per stage resolves a service that takes the stage token in its constructor.
 * Between the two stages the source is cancelled and reloaded, so the first service's token must
 * be cancelled and the second's still live.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/di/Container.h"
#include "stages/StageTokenSource.h"
#include "stages/installers/GameplayInstaller.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::CancellationToken;
using Kestrel::CancellationTokenIds;

// A service of a stage's container that keeps the stage token it was given.
struct TokenHolder {
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Id<CancellationTokenIds::Stage, CancellationToken>>;
    explicit TokenHolder(CancellationToken token) : token(std::move(token)) {}
    CancellationToken token;
};

TEST(GameplayInstallerTest, EachStageGetsTheStageTokenCurrentWhenItsServicesAreMade) {
    Kestrel::CancellationTokenSource session;
    auto scene = Kestrel::Di::Container::Create();
    scene->Bind<CancellationToken>().WithId(CancellationTokenIds::Session).FromInstance(session.Token());
    Stages::GameplayInstaller installer;
    installer.startStageId = "LOC_1";
    scene->Install(installer);

    auto firstStage = scene->CreateSubContainer();
    firstStage->Bind<TokenHolder>().AsSingle();
    // Resolving here, before the reload, ties this holder to the first token; a later resolve
    // would pick up the new one.
    const auto first = firstStage->Resolve<TokenHolder>();

    // The stage loader's unload does this to the one token source.
    auto tokens =
        std::dynamic_pointer_cast<Stages::StageTokenSource>(scene->Resolve<Stages::IStageTokenProvider>());
    ASSERT_NE(tokens, nullptr);
    tokens->CancelAndReload();

    auto secondStage = scene->CreateSubContainer();
    secondStage->Bind<TokenHolder>().AsSingle();
    const auto second = secondStage->Resolve<TokenHolder>();

    EXPECT_TRUE(first->token.IsCancellationRequested());
    EXPECT_FALSE(second->token.IsCancellationRequested());
    // Asking the scene again must also give the live token, so the binding may not cache the first
    // one.
    EXPECT_FALSE(scene->Resolve<CancellationToken>(CancellationTokenIds::Stage)->IsCancellationRequested());
    session.Cancel();
    EXPECT_TRUE(second->token.IsCancellationRequested()) << "the stage token is linked to the session";
}

}  // namespace
}  // namespace Cobbleton::Testing
