/*
 * Generates entity types that have no attributes of their own. One macro writes a complete type,
 * another lists the pairs of namespace and class, and applying the first to the second declares
 * them all. The list stays defined after the header because the source file and the registration
 * expand it again with macros of their own; the macro for a single type is undefined once it has
 * been used.
 */
#pragma once

// The entity types that the fan types only refer to. Here they have a name and nothing else.

#include <ZymModel/Type/Declare.h>

// The keyword namespace is in lower case, so only the parameter Namespace is replaced, and a
// nested name such as Environment::Cooling opens both levels at once. The # operator turns the
// arguments into text and adjacent literals join: for FanConfig the qualified name becomes
// "Environment::Cooling::FanConfig".
#define ZYM_PLAIN_ENTITY(Namespace, E)                                                             \
    namespace Namespace {                                                                          \
    class ZYM_API E : public Zym::Entity {                                                         \
        ZYM_ENTITY_MEMBERS(E);                                                                     \
        explicit E(Zym::Name name) : Entity(std::move(name)) {}                                    \
    };                                                                                             \
    class ZYM_API E::NotifieeConst : public Zym::Model::NotifieeOf<E> {};                          \
    struct E::Schema : Zym::Model::EntityTable<E> {                                                \
        static constexpr std::string_view qualifiedName = #Namespace "::" #E;                      \
        using All = Attributes<>;                                                                  \
    };                                                                                             \
    ZYM_DECLARE_COMPANIONS(E, ZYM_NO_NAMES);                                                       \
    }

// X is a macro that takes a namespace and a class. A pair added here is declared, defined and
// registered by the three expansions, with no other list to edit.
#define ZYM_PLAIN_ENTITIES(X)                                                                      \
    X(Environment::Cooling, FanConfig)                                                             \
    X(Environment::Cooling, FanProperties)                                                         \
    X(Environment::Cooling, FanStatus)                                                             \
    X(Environment::Power, VoltageRailConfig)                                                       \
    X(Environment::Power, VoltageRailStatus)                                                       \
    X(Environment::Temperature, TempSensorConfig)                                                  \
    X(Environment::Temperature, TempSensorStatus)                                                  \
    X(Fru, Gpo)                                                                                    \
    X(Hardware, IvroDesc)                                                                          \
    X(Hardware, SmbusDevice)

ZYM_PLAIN_ENTITIES(ZYM_PLAIN_ENTITY)

#undef ZYM_PLAIN_ENTITY
