/*
 * Keeps an ordered list of systems and nested groups over one world and takes them through
 * injection, setup, runs and teardown. Init walks the tree twice, first to fill fields and then to
 * call the setups, after which the list is frozen. Run goes through the list in order and then
 * deletes the one-frame components. A running counter and a destroy request let a system destroy
 * its own group mid-run without freeing the members the loop is still using.
 */
#include "engine/ecs/Systems.h"

namespace engine::ecs {

Systems::Systems(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

Systems::~Systems() = default;

Systems& Systems::Add(std::unique_ptr<Systems> nested) {
    CheckOpen("systems are fixed after Init");
    if (!nested) {
        throw std::invalid_argument("Systems::Add: null nested group");
    }
    // InitTree does not check a nested group's flag, so a group that was already initialised would
    // have its systems set up twice.
    if (nested.get() == this || nested->_initialized || nested->_destroyed) {
        throw std::logic_error("Systems::Add: a nested group must be new (not initialised, not destroyed)");
    }
    Member member;
    member.Name = nested->_name;
    member.Group = std::move(nested);
    _members.push_back(std::move(member));
    return *this;
}

void Systems::CheckOpen(const char* what) const {
    if (_destroyed) {
        throw std::logic_error("system group '" + _name + "' is destroyed");
    }
    if (_initialized) {
        throw std::logic_error(what);
    }
}

void Systems::Init() {
    if (_destroyed || _initialized) {
        return;
    }
    InjectTree({});
    InitTree();
}

void Systems::InjectTree(const std::vector<detail::InjectedObject>& inherited) {
    // Each group extends its own copy, inherited objects first, so its additions reach its
    // descendants but not its parent or siblings.
    std::vector<detail::InjectedObject> objects = inherited;
    objects.insert(objects.end(), _injected.begin(), _injected.end());
    detail::InjectContext context{_world, &objects};
    for (Member& member : _members) {
        if (member.Group) {
            member.Group->InjectTree(objects);
            continue;
        }
        for (const detail::FieldBinding& field : member.Fields) {
            field.Fill(field.Field, context);
        }
    }
}

void Systems::InitTree() {
    // Set before the calls, so a system that tries to extend this group from its Init gets the
    // logic_error from CheckOpen.
    _initialized = true;
    for (Member& member : _members) {
        if (member.Group) {
            member.Group->InitTree();
        } else if (member.InitPart) {
            member.InitPart->Init();
        }
    }
}

void Systems::Run() {
    if (_destroyed) {
        return;
    }
    if (!_initialized) {
        throw std::logic_error("system group '" + _name + "' runs before Init");
    }
    ++_running;
    try {
        for (size_t i = 0; i < _members.size() && !_destroyRequested; ++i) {
            Member& member = _members[i];
            if (member.Group) {
                member.Group->Run();
            } else if (member.RunPart) {
                member.RunPart->Run();
            }
        }
    } catch (...) {
        // The count drops first so that only the outermost Run tears down: if a system runs its
        // own group again, the inner call goes from 2 to 1 and leaves the members alone. One-frame
        // types are deleted before Teardown, which clears their list.
        --_running;
        DeleteOneFrames();
        if (_running == 0 && _destroyRequested) {
            Teardown();
        }
        throw;
    }
    --_running;
    DeleteOneFrames();
    if (_running == 0 && _destroyRequested) {
        Teardown();
    }
}

void Systems::DeleteOneFrames() {
    if (_world->IsDestroyed()) {
        return;
    }
    for (auto deleteAll : _oneFrames) {
        deleteAll(*_world);
    }
}

void Systems::Destroy() {
    if (_destroyed) {
        return;
    }
    if (_running > 0) {
        _destroyRequested = true;
        return;
    }
    Teardown();
}

void Systems::Teardown() {
    _destroyed = true;
    _destroyRequested = false;
    // Newest first, the reverse of construction.
    while (!_members.empty()) {
        _members.pop_back();
    }
    _injected.clear();
    _oneFrames.clear();
}

std::vector<Systems::Entry> Systems::Describe() const {
    std::vector<Entry> out;
    DescribeInto(out, 0);
    return out;
}

void Systems::DescribeInto(std::vector<Entry>& out, int depth) const {
    size_t groupAt = out.size();
    out.push_back(Entry{depth, _name, true, false, false});
    for (const Member& member : _members) {
        if (member.Group) {
            member.Group->DescribeInto(out, depth + 1);
        } else {
            out.push_back(
                Entry{depth + 1, member.Name, false, member.InitPart != nullptr, member.RunPart != nullptr});
        }
    }
    // Nested groups have already folded in their own entries, and everything after groupAt belongs
    // to this group. Access is by index because push_back may have moved the storage.
    for (size_t i = groupAt + 1; i < out.size(); ++i) {
        out[groupAt].HasInit |= out[i].HasInit;
        out[groupAt].HasRun |= out[i].HasRun;
    }
}

}  // namespace engine::ecs
