/*
 * Resolves a localized string and raises the text, waiting for the table when it is not loaded
 * yet. The setters, enabling and the locale event all go through RefreshString, which numbers each
 * request, and Publish drops a request whose number is no longer the latest.
 */
#include "platform/engine/localization/LocalizeStringEvent.h"

#include "platform/engine/app/Runtime.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {

LocalizeStringEvent::LocalizeStringEvent() {
    DropAllMessages();
}

void LocalizeStringEvent::Awake() {
    onUpdateString_.Add([this](const std::string& text) {
        // Looked up at each raise, so a target set later is used and a missing one is skipped.
        if (Text* target = text_.Get()) {
            target->SetText(text);
        }
    });
}

void LocalizeStringEvent::SetStringReference(LocalizedString string) {
    string_ = std::move(string);
    RefreshString();
}

void LocalizeStringEvent::SetTable(TableReference table) {
    string_.SetTable(std::move(table));
    RefreshString();
}

void LocalizeStringEvent::SetEntry(TableEntryReference entry) {
    string_.SetEntry(std::move(entry));
    RefreshString();
}

void LocalizeStringEvent::OnEnable() {
    localeSubscription_ = OwnerRuntime().GetLocalization().SelectedLocaleChanged().Add(
        [this](const Locale&) { RefreshString(); });
    RefreshString();
}

void LocalizeStringEvent::OnDisable() {
    OwnerRuntime().GetLocalization().SelectedLocaleChanged().Remove(localeSubscription_);
    localeSubscription_ = {};
    ++request_;
}

void LocalizeStringEvent::RefreshString() {
    // Counted before the checks, so a refresh that stops at them, as with an emptied string, still
    // cancels an earlier one that is waiting.
    const std::uint64_t request = ++request_;
    if (!Enabled() || !GetGameObject().ActiveInHierarchy() || GetGameObject().IsTemplate() ||
        string_.IsEmpty()) {
        return;
    }
    auto operation = OwnerRuntime().GetLocalization().StringDatabase().GetTableAsync(string_.Table());
    if (operation->IsDone()) {
        Publish(request);
        return;
    }
    // The load can outlast this component, so the handler holds a Ref and tests it before use.
    operation->OnCompleted([self = Ref<LocalizeStringEvent>(this), request](LocalizationOperation&) {
        if (auto* event = self.Get()) {
            event->Publish(request);
        }
    });
}

void LocalizeStringEvent::Publish(std::uint64_t request) {
    if (request != request_) {
        return;  // a newer refresh, or a disable, came in between
    }
    // Table, entry and arguments are read now, so arguments changed during the wait are included.
    lastText_ = OwnerRuntime().GetLocalization().StringDatabase().GetLocalizedString(
        string_.Table(), string_.Entry(), string_.Arguments());
    onUpdateString_.Raise(lastText_);
}

}  // namespace Kestrel::Engine
