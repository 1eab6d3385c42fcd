"""Every file the art script writes, by its path in the project, and how to make it."""
from . import items, scenery, terrain, ui, units
from . import palette as P
from .skeleton import atlas_text, pack

ART = "Assets/Art/"
ATLAS = "Assets/AssetBundle/Atlas/units.spriteatlas"
SHEET = ART + "Units/units_sheet.png"
SKELETONS = "Assets/AssetBundle/Skeletons/"


def pictures():
    """Path -> function making a Canvas, for every still picture."""
    return {
        "Theme/meadow.png": terrain.meadow,
        "Theme/desert.png": terrain.desert,
        "Plot/path.png": terrain.plot_path,
        "Plot/stone.png": terrain.plot_stone,
        "Plot/water.png": terrain.plot_water,
        "Road/road_h.png": lambda: terrain.road_strip(256, 64, vertical=False),
        "Road/road_v.png": lambda: terrain.road_strip(256, 64, vertical=True),
        "Road/road_tile.png": terrain.road_tile,
        "Road/road_joint.png": terrain.road_joint,
        "Decorate/tree.png": scenery.tree,
        "Decorate/pine.png": scenery.pine,
        "Decorate/bush.png": scenery.bush,
        "Decorate/rock.png": scenery.rock,
        "Decorate/flowers.png": scenery.flowers,
        "Decorate/stump.png": scenery.stump,
        "Decorate/mushrooms.png": scenery.mushrooms,
        "Decorate/cactus.png": scenery.cactus,
        "Decorate/dry_bush.png": scenery.dry_bush,
        "Decorate/Up/cloud.png": scenery.cloud,
        "Decorate/Up/canopy.png": scenery.canopy,
        "Decorate/Up/birds.png": scenery.bird_flock,
        "TowerBed/bed.png": scenery.bed,
        "TowerBed/bed_wood.png": scenery.bed_wood,
        "TowerBed/bed_lock.png": scenery.bed_lock,
        "Towers/arrow_base.png": items.arrow_base,
        "Towers/cannon_base.png": items.cannon_base,
        "Towers/frost_base.png": items.frost_base,
        "Towers/arrow_gun.png": lambda: _gun("arrow"),
        "Towers/cannon_gun.png": lambda: _gun("cannon"),
        "Towers/frost_gun.png": lambda: _gun("frost"),
        "Towers/arrow_icon.png": lambda: items.tower_icon(items.arrow_base(), _gun("arrow")),
        "Towers/cannon_icon.png": lambda: items.tower_icon(items.cannon_base(), _gun("cannon")),
        "Towers/frost_icon.png": lambda: items.tower_icon(items.frost_base(), _gun("frost")),
        "Units/monster_slime.png": lambda: units.still(*units.slime(ATLAS), 64, 64),
        "Units/monster_bat.png": lambda: units.still(*units.bat(ATLAS), 112, 64),
        "Units/monster_golem.png": lambda: units.still(*units.golem(ATLAS), 96, 96),
        "Effects/arrow_shot.png": items.arrow,
        "Effects/cannonball.png": items.cannonball,
        "Effects/frost_shard.png": items.frost_shard,
        "Effects/spark.png": items.spark,
        "Effects/smoke.png": items.smoke,
        "Effects/frost_burst.png": items.frost_burst,
        "Play/base.png": items.castle,
        "Play/coin.png": items.coin,
        "Play/heart.png": items.heart,
        "Play/healthbar_back.png": items.healthbar_back,
        "Play/healthbar_fill.png": lambda: items.healthbar_fill(P.c("62d24e")),
        "Play/healthbar_fill_low.png": lambda: items.healthbar_fill(P.RED),
        "Play/range_ring.png": items.range_ring,
        "Play/lock_badge.png": items.lock_badge,
        "UI/backdrop.png": terrain.backdrop,
        "UI/panel.png": ui.panel,
        "UI/button.png": lambda: ui.button(P.BLUE),
        "UI/button_green.png": lambda: ui.button(P.GREEN_BUTTON),
        "UI/button_red.png": lambda: ui.button(P.RED),
        "UI/round_button.png": ui.round_button,
        "UI/icon_pause.png": lambda: ui.icon(ui.icon_pause),
        "UI/icon_play.png": lambda: ui.icon(ui.icon_play),
        "UI/icon_restart.png": lambda: ui.icon(ui.icon_restart),
        "UI/icon_menu.png": lambda: ui.icon(ui.icon_menu),
        "UI/icon_close.png": lambda: ui.icon(ui.icon_close),
        "UI/icon_lock.png": lambda: ui.icon(ui.icon_lock),
        "UI/icon_wave.png": lambda: ui.icon(ui.icon_wave),
        "UI/star.png": lambda: ui.star_icon(True),
        "UI/star_empty.png": lambda: ui.star_icon(False),
        "UI/banner_victory.png": lambda: ui.banner(P.GOLD),
        "UI/banner_defeat.png": lambda: ui.banner(P.RED_DARK),
        "UI/toast.png": ui.toast,
        "UI/hud_bar.png": ui.hud_bar,
        "UI/level_tile.png": lambda: ui.level_tile(False),
        "UI/level_tile_locked.png": lambda: ui.level_tile(True),
        "UI/hand.png": ui.hand,
        "UI/spotlight_ring.png": ui.spotlight_ring,
    }


def figures():
    """(parts, Figure) for each skeleton, all on one sheet."""
    out = [units.slime(ATLAS), units.bat(ATLAS), units.golem(ATLAS)]
    out += units.turrets(ATLAS)
    return out


_GUN_LAYOUT = {
    "arrow": [("arrow_turret_stock", 0, 0), ("arrow_turret_bolt", 14, 0),
              ("arrow_turret_bow", 26, 0)],
    "cannon": [("cannon_turret_barrel", 0, 0)],
    "frost": [("frost_turret_crystal", 0, 0)],
}


def _gun(kind):
    parts = {"arrow": units.arrow_turret_parts, "cannon": units.cannon_turret_parts,
             "frost": units.frost_turret_parts}[kind]()
    return units.turret_picture(parts, _GUN_LAYOUT[kind])


def skeleton_files():
    """Path -> text or Canvas for the sheet, its atlas and the skeletons."""
    figs = figures()
    parts = [p for ps, _ in figs for p in ps]
    sheet = pack(parts)
    files = {SHEET: sheet, ATLAS: atlas_text(SHEET, parts)}
    for _, fig in figs:
        files[SKELETONS + fig.name + ".asset"] = fig.text()
    return files
