/*
 * Applies damage, healing, ailments and buffs to a character, and defines how the hero's
 * statistics are saved and loaded. The two damage methods differ only in the defence they sum and
 * meet in TakeDamage, which calls Death when health runs out. Ailments and buffs are routines that
 * raise a flag, wait and then undo their effect; the raised flag also turns away a second start of
 * the same kind. Sums and products that could exceed int go through the wrap helpers.
 */
#include "game/combat/status.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/style.h"
#include "game/core/types.h"
#include "game/core/hero_record.h"

namespace game {

namespace {
constexpr float kKnockBackTime = 0.1f;
// Seconds between poison losses, so a poison of 5 ticks lasts 3.5 seconds.
constexpr float kPoisonTick = 0.7f;
constexpr int kStunLayer = 25;
}  // namespace

void StatusC::elem::Reflect(eng::Reflector<elem>& r) {
    ENG_FIELDS(r, elementName, effective);
}

void StatusC::resist::Reflect(eng::Reflector<resist>& r) {
    ENG_FIELDS(r, poisonResist, silenceResist, webResist, stunResist);
}

void StatusC::Start() {
    // The object takes the character's name, which the warning in TakeDamage then prints.
    if (!characterName.empty()) gameObject().name = characterName;
    if (mana < 0) mana = 0;
}

int StatusC::OnDamage(int amount, int element) {
    // The defence buff is added here at the moment of the hit, whereas an attack buff reaches
    // addAtk only through CalculateStatus.
    return TakeDamage(amount, element, AddWrap(AddWrap(def, addDef), buffDef));
}

int StatusC::OnMagicDamage(int amount, int element) {
    return TakeDamage(amount, element, AddWrap(AddWrap(mdef, addMdef), buffMdef));
}

int StatusC::TakeDamage(int amount, int element, int defence) {
    // A dead character gets the amount back unchanged, with no voice and no loss of health, and
    // Death is not started a second time from here.
    if (dead) return amount;
    if (hurtVoice)
        if (auto* source = GetComponent<eng::AudioSource>()) {
            source->clip = hurtVoice;
            source->Play();
        }
    // Percentage of the damage that gets through: 200 doubles it and 50 halves it. An unknown
    // element keeps 100.
    int effective = 100;
    if (element >= 0 && element < kElementCount) {
        effective = elementEffective[size_t(element)].effective;
    } else {
        world().log.Warning("Unknown element " + std::to_string(element) + " on " + gameObject().name);
    }
    // Subtracting the summed defence wraps the same as subtracting each in turn.
    int raw = MulWrap(effective, SubWrap(amount, defence));
    // An amount of 50 against a defence of 20 at 150 percent is 4500, so 45 is taken. Anything
    // under 100, negative results included, becomes 1, so a hit costs at least one point even when
    // the defence exceeds the amount.
    int taken = raw <= 99 ? 1 : raw / 100;
    health = SubWrap(health, taken);
    if (health <= 0) {
        // Health, the enabled state and dead are all settled before Death runs, so damage that
        // arrives during Death stops at the check at the top.
        health = 0;
        SetEnabled(false);
        dead = true;
        Death();
    }
    return taken;
}

void StatusC::Heal(int hp, int mp) {
    int h = AddWrap(health, hp);
    // Only the upper end is held: 80 + 50 with a maximum of 100 gives 100.
    health = h < maxHealth ? h : maxHealth;
    Charger(mp);
}

void StatusC::Charger(int mp) {
    int m = AddWrap(mana, mp);
    mana = m < maxMana ? m : maxMana;
}

void StatusC::Death() {
    eng::GameObject& self = gameObject();
    if (self.CompareTag(tags::kPlayer)) {
        // Saving comes before the destruction because the record is read from the hero object
        // itself.
        SaveData();
        // The interface master on the hero tears every window down; a hero without one
        // simply has nothing listening.
        self.SendMessage("DestroyAllUi");
    }
    // The transform is still read below for the death body, so this call must leave the object
    // usable until the method returns.
    world().Destroy(self);
    if (deathBody) {
        world().Instantiate(deathBody, transform().position(), transform().rotation());
    } else {
        world().log.Warning("This Object didn't assign the Death Body");
    }
}

void StatusC::SaveData() {
    auto& store = world().Get<eng::PrefStore>();
    {
        // The marker and the record rows are written as one group, and the inner braces close it
        // before the log line.
        eng::PrefStore::Transaction group(store);
        store.SetInt("PreviousSave", 10);
        HeroRecord::Of(world()).Write(world(), gameObject(), RecordForm::Temp());
    }
    world().log.Info("Saved");
}

// Each row ties a key to a StatusC member and says which forms hold it: the slot alone, or the
// slot and the death snapshot. Replacing a row's write function changes what loading does and
// leaves reading for a save as it was.
void StatusC::AddRecordRows(HeroRecord& record) {
    constexpr auto kSlot = RecordForms::Slot, kBoth = RecordForms::Both;
    // The death snapshot keeps them too ("TempName", "TempID"): a retry brings back the same hero.
    record.Text("Name", kBoth, Member(&StatusC::characterName));
    record.Int("ID", kBoth, Member(&StatusC::playerID));
    record.Int("PlayerLevel", kBoth, Member(&StatusC::level));
    record.Int("PlayerATK", kBoth, Member(&StatusC::atk));
    record.Int("PlayerDEF", kBoth, Member(&StatusC::def));
    record.Int("PlayerMATK", kBoth, Member(&StatusC::matk));
    record.Int("PlayerMDEF", kBoth, Member(&StatusC::mdef));
    record.Int("PlayerEXP", kBoth, Member(&StatusC::exp));
    record.Int("PlayerMaxEXP", kBoth, Member(&StatusC::maxExp));
    // Loading gives full hit points, except a pause-menu load, which reads "PlayerHP".
    auto maxHp = Member(&StatusC::maxHealth);
    // A saved 40 of 100 comes back as 40 from the pause menu, where the hit point row supplies it,
    // and as 100 from the other loads.
    maxHp.write = [](eng::GameObject& hero, const int& v, RecordPurpose purpose) {
        if (StatusC* s = hero.GetComponent<StatusC>()) {
            s->maxHealth = v;
            if (purpose != RecordPurpose::MenuLoad) s->health = v;
        }
    };
    record.Int("PlayerMaxHP", kBoth, std::move(maxHp));
    auto hp = Member(&StatusC::health);
    hp.write = [](eng::GameObject& hero, const int& v, RecordPurpose purpose) {
        if (StatusC* s = hero.GetComponent<StatusC>(); s && purpose == RecordPurpose::MenuLoad) s->health = v;
    };
    // Kept in the slot only: when TakeDamage leads to the death snapshot, health is already 0.
    record.Int("PlayerHP", kSlot, std::move(hp));
    // Current mana is not saved: loading fills it.
    auto maxMp = Member(&StatusC::maxMana);
    maxMp.write = [](eng::GameObject& hero, const int& v, RecordPurpose) {
        if (StatusC* s = hero.GetComponent<StatusC>()) s->maxMana = s->mana = v;
    };
    record.Int("PlayerMaxMP", kBoth, std::move(maxMp));
    record.Int("PlayerSTP", kBoth, Member(&StatusC::statusPoint));
    record.Int("PlayerSKP", kBoth, Member(&StatusC::skillPoint));
}

void StatusC::CalculateStatus() {
    // The attack totals are rebuilt from their parts on each call, so an ended buff leaves nothing
    // behind: 10 attack, 5 weapon and 3 buff give 18, then 15 once the buff is 0.
    addAtk = AddWrap(AddWrap(atk, buffAtk), weaponAtk);
    addMatk = AddWrap(AddWrap(matk, buffMatk), weaponMatk);
    maxHealth = AddWrap(maxHealth, MulWrap(addHPpercent, maxHealth) / 100);
    maxMana = AddWrap(maxMana, MulWrap(maxMana, addMPpercent) / 100);
    // The caps come last because they need the new maxima.
    if (health >= maxHealth) health = maxHealth;
    if (mana >= maxMana) mana = maxMana;
}

eng::GameObject& StatusC::Model() {
    // An unset model means the character's own object. The choice is stored, so later reads of
    // mainModel find it filled in.
    if (!mainModel) mainModel = &gameObject();
    return *mainModel;
}

eng::Animation* StatusC::LegacyAnimation() {
    return Model().GetComponentInChildren<eng::Animation>();
}

void StatusC::Flinch(eng::Vec3 dir) {
    if (stability) return;
    // Called only for its side effect of filling in mainModel.
    Model();
    knock = dir;
    StartRoutine(KnockBack());
    // Characters driven by the state machine get the flag and direction but no clip from here.
    if (hurt && !useMecanim)
        if (eng::Animation* anim = LegacyAnimation()) anim->PlayQueued(*hurt, eng::QueueMode::PlayNow);
}

eng::Routine StatusC::KnockBack() {
    // This routine only holds the flag up for a tenth of a second; it does not move the character
    // itself.
    flinch = true;
    co_await eng::Wait(kKnockBackTime);
    flinch = false;
}

// ---- ailments ----------------------------------------------------------------------

bool StatusC::ResistRoll(int resistance) {
    // True means that the ailment takes hold. A resistance of 30 leaves a chance of 70, and 100 or
    // more is full immunity, settled without a roll.
    int chance = SubWrap(100, resistance);
    if (chance < 1) return false;
    return world().random.Range(0, 100) <= chance;
}

eng::GameObject* StatusC::SpawnEffect(const eng::TemplateRef& effect, bool characterRotation) {
    // An effect without a template gives null, which is why the callers test their reference
    // before destroying it.
    eng::GameObject* proto = effect.get();
    if (!proto) return nullptr;
    eng::Quat rotation = characterRotation ? transform().rotation() : proto->transform().localRotation();
    return world().Instantiate(effect, transform().position(), rotation, &transform());
}

void StatusC::ApplyAbnormalStat(int statId, float dur) {
    switch (statId) {
        case ailment::kPoison:
            // The fraction is dropped: 4.9 becomes 4 ticks, which at 0.7 seconds each last 2.8
            // seconds.
            StartRoutine(OnPoison(int(dur)));
            break;  // whole seconds are ticks
        case ailment::kSilence:
            StartRoutine(OnSilence(dur));
            break;
        case ailment::kStun:
            StartRoutine(OnStun(dur));
            break;
        case ailment::kWebbedUp:
            StartRoutine(OnWebbedUp(dur));
            break;
        default:
            break;
    }
}

eng::Routine StatusC::OnPoison(int hurtTime) {
    // The flag is tested first, so a character already poisoned makes no new roll and its
    // remaining ticks are not renewed.
    if (poison || !ResistRoll(statusResist.poisonResist)) co_return;
    // A poison of less than one second has no tick: it ends at once instead of
    // leaving the flag set for good.
    if (hurtTime <= 0) co_return;
    poison = true;
    // The loss is fixed when the poison starts: a maximum of 250 gives 1250 / 100 = 12 per tick,
    // whatever happens to the maximum later.
    const int amount = MulWrap(maxHealth, 5) / 100;
    // Clearing the flag from outside ends the poison early, but a tick already waiting still takes
    // its loss.
    while (poison && hurtTime > 0) {
        // Each tick shows its own copy of the effect, removed when that tick's wait is over.
        eng::Ref<eng::GameObject> shown = SpawnEffect(poisonEffect, false);
        co_await eng::Wait(kPoisonTick);
        int left = SubWrap(health, amount);
        health = left < 1 ? 1 : left;  // poison never kills
        if (shown) world().Destroy(*shown);
        if (--hurtTime <= 0) poison = false;
    }
}

eng::Routine StatusC::OnSilence(float dur) {
    if (silence || !ResistRoll(statusResist.silenceResist)) co_return;
    // While this is set, the skill bar greys out the icons even if the mana would suffice.
    silence = true;
    eng::Ref<eng::GameObject> shown = SpawnEffect(silenceEffect, true);
    co_await eng::Wait(dur);
    if (shown) world().Destroy(*shown);
    silence = false;
}

eng::Routine StatusC::OnStun(float dur) {
    // The routine made by Immobilise is handed straight back; the member pointer tells it which
    // flag to raise and lower.
    return Immobilise(&StatusC::stun, stunEffect, false, stunAnimation, statusResist.stunResist, dur);
}

eng::Routine StatusC::OnWebbedUp(float dur) {
    return Immobilise(&StatusC::web, webbedUpEffect, true, webbedUpAnimation, statusResist.webResist, dur);
}

// Stun and web: their own flag plus the shared freeze, which the first of them to end clears.
eng::Routine StatusC::Immobilise(bool StatusC::*flag, eng::TemplateRef effect, bool characterRotation,
                                 eng::AssetRef<eng::AnimationClip> clip, int resistance, float dur) {
    // The effect and clip are passed by value because the routine goes on after its caller has
    // returned.
    if (this->*flag || !ResistRoll(resistance)) co_return;
    this->*flag = true;
    freeze = true;
    eng::Ref<eng::GameObject> shown = SpawnEffect(effect, characterRotation);
    // Remembers which component played the clip, so that the same one is stopped even if the model
    // changes meanwhile. It stays null on the state machine path, where nothing is stopped here.
    eng::Ref<eng::Animation> legacy;
    if (clip) {
        if (useMecanim) {
            // The hero's state-machine animation component plays it by name; a character
            // without one shows no clip.
            gameObject().SendMessage("PlayAnim", clip->name);
        } else if (eng::Animation* anim = LegacyAnimation()) {
            anim->State(*clip).layer = kStunLayer;
            anim->Play(*clip);
            legacy = anim;
        }
    }
    co_await eng::Wait(dur);
    if (shown) world().Destroy(*shown);
    if (legacy && clip) legacy->Stop(clip->name);
    this->*flag = false;
    freeze = false;
}

// ---- buffs -------------------------------------------------------------------------

void StatusC::ApplyBuff(int statId, float dur, int amount) {
    switch (statId) {
        // The routines take the amount before the duration, the reverse of this method's own
        // order.
        case buff::kBarrier:
            StartRoutine(OnBarrier(amount, dur));
            break;
        case buff::kMagicBarrier:
            StartRoutine(OnMagicBarrier(amount, dur));
            break;
        case buff::kBrave:
            StartRoutine(OnBrave(amount, dur));
            break;
        case buff::kFaith:
            StartRoutine(OnFaith(amount, dur));
            break;
        default:
            break;
    }
}

eng::Routine StatusC::OnBarrier(int amount, float dur) {
    // Barrier and magic barrier fill the defence buffs that the damage methods read directly;
    // brave and faith fill the attack buffs that CalculateStatus adds up.
    return TimedBuff(&StatusC::barrier, &StatusC::buffDef, amount, dur);
}
eng::Routine StatusC::OnMagicBarrier(int amount, float dur) {
    return TimedBuff(&StatusC::mbarrier, &StatusC::buffMdef, amount, dur);
}
eng::Routine StatusC::OnBrave(int amount, float dur) {
    return TimedBuff(&StatusC::brave, &StatusC::buffAtk, amount, dur);
}
eng::Routine StatusC::OnFaith(int amount, float dur) {
    return TimedBuff(&StatusC::faith, &StatusC::buffMatk, amount, dur);
}

eng::Routine StatusC::TimedBuff(bool StatusC::*flag, int StatusC::*field, int amount, float dur) {
    // Casting a buff that is already running has no effect: it neither adds to the amount nor
    // extends the time.
    if (this->*flag) co_return;
    this->*flag = true;
    this->*field = amount;
    CalculateStatus();
    co_await eng::Wait(dur);
    // The field is set to 0 instead of reduced by the amount, so it must belong to this one buff
    // alone. The recalculation has to follow, or addAtk and addMatk would keep the old bonus.
    this->*field = 0;
    this->*flag = false;
    CalculateStatus();
}

void StatusC::Reflect(eng::Reflector<StatusC>& r) {
    ENG_FIELDS(r, mainModel, characterName, portrait, pics, playerID, level, atk, def, matk, mdef, exp, maxExp,
               maxHealth, health, maxMana, mana, statusPoint, skillPoint, dead, stability, addAtk, addDef, addMatk,
               addMdef, addHPpercent, addMPpercent, deathBody, spawnPointName, buffAtk, buffDef, buffMatk, buffMdef,
               weaponAtk, weaponMatk, flinch, knock, hurt, poison, silence, web, stun, freeze, brave, barrier, mbarrier,
               faith, poisonEffect, silenceEffect, stunEffect, webbedUpEffect, stunAnimation, webbedUpAnimation,
               hurtVoice, useMecanim, elementEffective, statusResist);
    ENG_METHODS(r, Death, SaveData, CalculateStatus, Charger, KnockBack, OnPoison, OnSilence, OnStun, OnWebbedUp);
}

}  // namespace game
