/*
 * Defines how answers of the protection server travel back to the code that asked. A request takes
 * a listener interface, and the concrete classes adapt callables to it, so a caller can pass
 * lambdas instead of writing a class. PlayGuardCore builds such adapters for logins, payments and
 * text updates and hands them over as shared pointers. The interfaces sit in the entity namespace,
 * while most of the adapters sit in view.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "protection/entity/login_response_data.h"
#include "protection/entity/pay_limit_response_data.h"
#include "protection/entity/register_response_data.h"

namespace com::tavrin::kvguard::entity {

using MessageMap = std::map<std::string, std::string>;

// An answer that arrived goes to onResponse even when its isok is false, so implementers must
// check that flag; PlayGuardCore::onLoginReply does so.
class ISrvLoginListener {
public:
    // Virtual, so that deleting a listener through its interface also destroys the callables and
    // whatever they captured.
    virtual ~ISrvLoginListener() = default;
    virtual void onResponse(const LoginResponseData& result) = 0;
    virtual void onFail(const std::string& msg) = 0;
};

// Same contract as the login listener, with a reply that can also carry a message.
class ISrvRegisterListener {
public:
    virtual ~ISrvRegisterListener() = default;
    virtual void onResponse(const RegisterResponseData& result) = 0;
    virtual void onFail(const std::string& msg) = 0;
};

// PlayGuardCore uses this interface on both sides: the game's listener comes in through it, and
// the core's own wrapper goes out to the HTTP service.
class ISrvCheckPayListener {
public:
    virtual ~ISrvCheckPayListener() = default;
    virtual void onResponse(const PayLimitResponseData& result) = 0;
    virtual void onFail(const std::string& msg) = 0;
};

// Has no failure method: there is just the map of new texts to deliver.
class ISrvMessageListener {
public:
    virtual ~ISrvMessageListener() = default;
    virtual void onUpdate(const MessageMap& map) = 0;
};

// Calls the matching callable when it is set.
class SrvCheckPayListener : public ISrvCheckPayListener {
public:
    std::function<void(const PayLimitResponseData&)> m_onResponse;
    std::function<void(const std::string&)> m_onFail;

    // Either callable may be empty; the matching event is then dropped.
    SrvCheckPayListener(std::function<void(const PayLimitResponseData&)> onResponse,
                        std::function<void(const std::string&)> onFail)
        : m_onResponse(std::move(onResponse)), m_onFail(std::move(onFail)) {}
    void onResponse(const PayLimitResponseData& result) override {
        // Calling an empty std::function throws std::bad_function_call, hence the test.
        if (m_onResponse) m_onResponse(result);
    }
    void onFail(const std::string& msg) override {
        if (m_onFail) m_onFail(msg);
    }
};

}  // namespace com::tavrin::kvguard::entity

namespace com::tavrin::kvguard::view {

using entity::LoginResponseData;
using entity::RegisterResponseData;

// References captured by the callables must outlive this object, since it keeps them until it is
// destroyed; PlayGuardCore captures its listener by value for that reason.
class SrvLoginListener : public entity::ISrvLoginListener {
public:
    std::function<void(const LoginResponseData&)> m_onResponse;
    std::function<void(const std::string&)> m_onFail;

    SrvLoginListener(std::function<void(const LoginResponseData&)> onResponse,
                     std::function<void(const std::string&)> onFail)
        : m_onResponse(std::move(onResponse)), m_onFail(std::move(onFail)) {}
    void onResponse(const LoginResponseData& result) override {
        if (m_onResponse) m_onResponse(result);
    }
    void onFail(const std::string& msg) override {
        if (m_onFail) m_onFail(msg);
    }
};

// The register counterpart, with the same rule that an empty callable ignores its event.
class SrvRegisterListener : public entity::ISrvRegisterListener {
public:
    std::function<void(const RegisterResponseData&)> m_onResponse;
    std::function<void(const std::string&)> m_onFail;

    SrvRegisterListener(std::function<void(const RegisterResponseData&)> onResponse,
                        std::function<void(const std::string&)> onFail)
        : m_onResponse(std::move(onResponse)), m_onFail(std::move(onFail)) {}
    void onResponse(const RegisterResponseData& result) override {
        if (m_onResponse) m_onResponse(result);
    }
    void onFail(const std::string& msg) override {
        if (m_onFail) m_onFail(msg);
    }
};

class SrvMessageListener : public entity::ISrvMessageListener {
public:
    std::function<void(const entity::MessageMap&)> m_onUpdate;

    explicit SrvMessageListener(std::function<void(const entity::MessageMap&)> onUpdate)
        : m_onUpdate(std::move(onUpdate)) {}
    // The map is passed by reference, so a callable that needs the texts later has to copy them.
    void onUpdate(const entity::MessageMap& map) override {
        if (m_onUpdate) m_onUpdate(map);
    }
};

}  // namespace com::tavrin::kvguard::view
