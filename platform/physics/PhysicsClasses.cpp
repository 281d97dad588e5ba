/*
 * Describes the physics enums, value structs and components to a Registry, pairing each with a
 * short name, a qualified name and its fields as member pointers. It is one straight pass: the
 * math types first, then enums and value structs, then components, with each base class ahead of
 * the classes that name it through Base. It ends by registering two component types with
 * PrefabReferences. Once a registry has the set, a further call returns at once.
 */
#include "platform/physics/PhysicsClasses.h"

#include "platform/core/Registry.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/FixedJoint2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {

void RegisterPhysicsClasses(Registry& reg) {
    // Rigidbody2D stands for the whole set: when it is found, everything below is taken as
    // present, so a class added to this function must not be registered on its own elsewhere in
    // place of this call.
    if (reg.Find<Rigidbody2D>()) return;
    // Placed after the early return, so a repeated call does not reach it, and ahead of the fields
    // described below.
    RegisterMathTypes(reg);

    // The strings are separate from the enumerators: renaming an enumerator in C++ leaves its
    // registered text unchanged, and a new one has no registered name until it gets a line here.
    reg.AddEnum<RigidbodyType2D>("RigidbodyType2D", "Platform.RigidbodyType2D")
        .Value("Dynamic", RigidbodyType2D::Dynamic)
        .Value("Kinematic", RigidbodyType2D::Kinematic)
        .Value("Static", RigidbodyType2D::Static);
    reg.AddEnum<CollisionDetectionMode2D>("CollisionDetectionMode2D",
                                          "Platform.CollisionDetectionMode2D")
        .Value("Discrete", CollisionDetectionMode2D::Discrete)
        .Value("Continuous", CollisionDetectionMode2D::Continuous);
    reg.Add<PhysicsMaterial2D>("PhysicsMaterial2D", "Platform.PhysicsMaterial2D")
        .ValueType()
        .Field("name", &PhysicsMaterial2D::name)
        .Field("friction", &PhysicsMaterial2D::friction)
        .Field("bounciness", &PhysicsMaterial2D::bounciness);
    reg.Add<JointAngleLimits2D>("JointAngleLimits2D", "Platform.JointAngleLimits2D")
        .ValueType()
        .Field("min", &JointAngleLimits2D::min)
        .Field("max", &JointAngleLimits2D::max);
    reg.Add<JointMotor2D>("JointMotor2D", "Platform.JointMotor2D")
        .ValueType()
        .Field("motorSpeed", &JointMotor2D::motorSpeed)
        .Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);

    // No enum is registered for RigidbodyConstraints2D. Its values are bit flags that combine:
    // FreezePositionX (1) with FreezeRotation (4) gives 5, which is no single enumerator's value.
    reg.Add<Rigidbody2D>("Rigidbody2D", "Platform.Rigidbody2D")
        .Base<Component>()
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("mass", &Rigidbody2D::mass)
        .Field("useAutoMass", &Rigidbody2D::useAutoMass)
        .Field("drag", &Rigidbody2D::drag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("constraints", &Rigidbody2D::constraints)
        .Field("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode)
        .Field("canSleep", &Rigidbody2D::canSleep)
        .Field("sharedMaterial", &Rigidbody2D::sharedMaterial);
    // Abstract, as the type exists here to hold the four fields shared by the box, circle, polygon
    // and edge entries, which list just their own additions.
    reg.Add<Collider2D>("Collider2D", "Platform.Collider2D")
        .Base<Component>()
        .Abstract()
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset)
        .Field("density", &Collider2D::density)
        .Field("sharedMaterial", &Collider2D::sharedMaterial);
    reg.Add<BoxCollider2D>("BoxCollider2D", "Platform.BoxCollider2D")
        .Base<Collider2D>()
        .Field("size", &BoxCollider2D::size)
        .Field("edgeRadius", &BoxCollider2D::edgeRadius);
    reg.Add<CircleCollider2D>("CircleCollider2D", "Platform.CircleCollider2D")
        .Base<Collider2D>()
        .Field("radius", &CircleCollider2D::radius);
    reg.Add<PolygonCollider2D>("PolygonCollider2D", "Platform.PolygonCollider2D")
        .Base<Collider2D>()
        .Field("points", &PolygonCollider2D::points);
    reg.Add<EdgeCollider2D>("EdgeCollider2D", "Platform.EdgeCollider2D")
        .Base<Collider2D>()
        .Field("points", &EdgeCollider2D::points);
    // The same pattern as Collider2D: the shared connection, break and anchor fields sit on the
    // abstract base, and the three joints below add theirs.
    reg.Add<Joint2D>("Joint2D", "Platform.Joint2D")
        .Base<Component>()
        .Abstract()
        .Field("connectedBody", &Joint2D::connectedBody)
        .Field("enableCollision", &Joint2D::enableCollision)
        .Field("breakForce", &Joint2D::breakForce)
        .Field("breakTorque", &Joint2D::breakTorque)
        .Field("anchor", &Joint2D::anchor)
        .Field("connectedAnchor", &Joint2D::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor);
    reg.Add<HingeJoint2D>("HingeJoint2D", "Platform.HingeJoint2D")
        .Base<Joint2D>()
        .Field("useLimits", &HingeJoint2D::useLimits)
        .Field("limits", &HingeJoint2D::limits)
        .Field("useMotor", &HingeJoint2D::useMotor)
        .Field("motor", &HingeJoint2D::motor);
    reg.Add<DistanceJoint2D>("DistanceJoint2D", "Platform.DistanceJoint2D")
        .Base<Joint2D>()
        .Field("distance", &DistanceJoint2D::distance)
        .Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance)
        .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly);
    reg.Add<FixedJoint2D>("FixedJoint2D", "Platform.FixedJoint2D")
        .Base<Joint2D>()
        .Field("dampingRatio", &FixedJoint2D::dampingRatio)
        .Field("frequency", &FixedJoint2D::frequency);

    // These calls take no registry, while the check at the top looks at one registry. Calling the
    // function with a second registry therefore runs them again. The concrete colliders and the
    // joints get no entry of their own.
    PrefabReferences::Register<Rigidbody2D>("Rigidbody2D");
    PrefabReferences::Register<Collider2D>("Collider2D");
}

}  // namespace Platform
