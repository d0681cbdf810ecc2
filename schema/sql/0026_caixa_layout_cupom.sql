-- Column widths of the item list on the register screen and the PIN pad
-- port. Local to each register machine, never sent from the central side.
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS largura_item integer DEFAULT 40;
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS largura_codigo integer DEFAULT 100;
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS largura_descricao integer DEFAULT 300;
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS largura_quantidade integer DEFAULT 80;
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS largura_un integer DEFAULT 40;
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS largura_unitario integer DEFAULT 90;
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS largura_total integer DEFAULT 90;
ALTER TABLE caixa ADD COLUMN IF NOT EXISTS portapinpad varchar(30);
