#include <gtest/gtest.h>

#include "engine/scene/Event.h"
#include "tests/engine/scene/Probes.h"
#include "tests/testkit/GameTest.h"

namespace {

class Listener final : public engine::Component {
    PEL_COMPONENT(Listener)
public:
    std::vector<int> got;
    engine::Event<int>* source = nullptr;
    void OnValue(int v) { got.push_back(v); }
    void OnValueSubscribeMore(int v) {
        got.push_back(v);
        source->Subscribe(this, &Listener::OnValue);
    }
    void OnValueDestroySelf(int v) {
        got.push_back(v);
        engine::Destroy(gameObject());
    }
};
PEL_REGISTER_COMPONENT(Listener)
void Listener::Reflect(engine::TypeBuilder<Listener>&) {}

class Events : public engine::testing::GameTest {
protected:
    Listener* Make(const std::string& name) {
        return engine::Scene::Get().CreateGameObject(name)->AddComponent<Listener>();
    }
};

TEST_F(Events, UnsubscribeRemovesOnlyTheLastEqualEntry) {
    engine::Event<int> event;
    Listener* a = Make("a");
    Listener* b = Make("b");
    event.Subscribe(a, &Listener::OnValue);
    event.Subscribe(b, &Listener::OnValue);
    event.Subscribe(a, &Listener::OnValue);
    event.Unsubscribe(a, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(a->got, std::vector<int>{1});
    EXPECT_EQ(b->got, std::vector<int>{1});
    event.Unsubscribe(a, &Listener::OnValueSubscribeMore);  // never added: nothing happens
    EXPECT_EQ(event.ListenerCount(), 2u);
    event.Unsubscribe(a, &Listener::OnValue);
    event.Unsubscribe(b, &Listener::OnValue);
    EXPECT_FALSE(event.HasListeners());
    event.Raise(2);  // no one listens: nothing happens
}

TEST_F(Events, SubscribingDuringARaiseWaitsForTheNextRaise) {
    engine::Event<int> event;
    Listener* a = Make("a");
    a->source = &event;
    event.Subscribe(a, &Listener::OnValueSubscribeMore);
    event.Raise(1);
    EXPECT_EQ(a->got, std::vector<int>{1});
    event.Raise(2);
    EXPECT_EQ(a->got, (std::vector<int>{1, 2, 2}));
}

TEST_F(Events, DestroyedListenersAreSkipped) {
    engine::Event<int> event;
    Listener* a = Make("a");
    Listener* b = Make("b");
    event.Subscribe(a, &Listener::OnValueDestroySelf);
    event.Subscribe(b, &Listener::OnValue);
    engine::Handle<Listener> ha = a;
    event.Raise(1);
    Step();
    EXPECT_FALSE(ha);
    event.Raise(2);  // a's entry is still in the list but its target is gone
    EXPECT_EQ(b->got, (std::vector<int>{1, 2}));
}

}  // namespace
