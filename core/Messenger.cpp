/*
 * Keeps the table of event names and listener chains, and does the checks that don't depend on
 * argument types. Adding and removing are in two halves: a hook here validates and returns the
 * chain, and the typed templates in the header then change its listeners. A broadcast first passes
 * the mode check, then copies the chain into a typed list and calls that, so a listener may
 * subscribe or unsubscribe during the call.
 */
#include "core/Messenger.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

namespace pelagic {

namespace messenger_detail {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type.name());
}

}  // namespace messenger_detail

// The transparent std::less<> lets a string_view be looked up without building a std::string.
std::map<std::string, MessengerInternal::Chain, std::less<>>& MessengerInternal::eventTable() {
    // Lives for the whole process, across scene loads.
    static std::map<std::string, Chain, std::less<>> table;
    return table;
}

MessengerInternal::Chain* MessengerInternal::Find(std::string_view eventType) {
    auto& table = eventTable();
    auto it = table.find(eventType);
    return it != table.end() ? &it->second : nullptr;
}

// Listeners whose engine object has been destroyed still count, because a chain shrinks only
// through RemoveListener.
size_t MessengerInternal::ListenerCount(std::string_view eventType) {
    const Chain* chain = Find(eventType);
    return chain != nullptr ? chain->listeners.size() : 0;
}

MessengerInternal::Chain& MessengerInternal::OnListenerAdding(std::string_view eventType,
                                                              const std::type_info& signature,
                                                              NameFn name) {
    auto& table = eventTable();
    auto it = table.find(eventType);
    if (it == table.end())
        it = table.emplace(std::string(eventType), Chain{}).first;
    Chain& chain = it->second;
    // An event with a void(int32_t) listener refuses a void(float) one here, before the caller
    // appends it.
    if (!chain.listeners.empty() && *chain.signature != signature) {
        throw ListenerException(fmt::format(
            "Attempting to add listener with inconsistent signature for event type {0}. Current "
            "listeners have type {1} and listener being added has type {2}",
            eventType, chain.signature_name, name()));
    }
    if (chain.listeners.empty()) {
        // The first listener fixes the signature for those that follow. Keeping the address is
        // enough, since type_info objects last until the program ends.
        chain.signature = &signature;
        chain.signature_name = name();
    }
    return chain;
}

MessengerInternal::Chain& MessengerInternal::OnListenerRemoving(std::string_view eventType,
                                                                const std::type_info& signature,
                                                                NameFn name) {
    Chain* chain = Find(eventType);
    if (chain == nullptr) {
        throw ListenerException(fmt::format(
            "Attempting to remove listener for type {0} but Messenger doesn't know about this "
            "event type.",
            eventType));
    }
    // This has to come before the signature test, which dereferences a pointer that is null in a
    // chain that never had a listener.
    if (chain->listeners.empty()) {
        throw ListenerException(fmt::format(
            "Attempting to remove listener with for event type {0} but current listener is null.",
            eventType));
    }
    if (*chain->signature != signature) {
        throw ListenerException(fmt::format(
            "Attempting to remove listener with inconsistent signature for event type {0}. "
            "Current listeners have type {1} and listener being removed has type {2}",
            eventType, chain->signature_name, name()));
    }
    return *chain;
}

// Runs after RemoveListener has searched the chain. Dropping the emptied entry makes a missing
// entry mean "no listeners", which OnBroadcasting relies on, and lets the next subscriber choose a
// new signature. With two listeners, the first removal keeps the entry and the second erases it.
void MessengerInternal::OnListenerRemoved(std::string_view eventType) {
    auto& table = eventTable();
    auto it = table.find(eventType);
    if (it != table.end() && it->second.listeners.empty())
        table.erase(it);
}

void MessengerInternal::OnBroadcasting(std::string_view eventType, MessengerMode mode) {
    // In the other mode a missing entry passes, and GetInvocationList then gives an empty list, so
    // nothing is called.
    if (mode == MessengerMode::REQUIRE_LISTENER && Find(eventType) == nullptr) {
        throw BroadcastException(
            fmt::format("Broadcasting message {0} but no listener found.", eventType));
    }
}

MessengerInternal::BroadcastException MessengerInternal::CreateBroadcastSignatureException(
    std::string_view eventType) {
    return BroadcastException(fmt::format(
        "Broadcasting message {0} but listeners have a different signature than the broadcaster.",
        eventType));
}

std::string MessengerInternal::MismatchText(std::string_view eventType,
                                            const std::string& listeners,
                                            const std::string& broadcast) {
    // The placeholders are out of order: {2} is the broadcast's signature and {1} the listeners'.
    return fmt::format("Broadcasting message {0} as {2} but its listeners have type {1}", eventType,
                       listeners, broadcast);
}

}  // namespace pelagic
